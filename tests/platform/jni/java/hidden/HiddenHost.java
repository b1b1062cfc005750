// Compiled apart from the class path: only a class loader of its own finds
// it, as an app's classes on a phone are found only by the app's loader.
public final class HiddenHost {
    public static int getItemCount(String id) { return id.equals("nekokan_appc") ? 42 : 0; }
}
