// A host whose every call throws.
public final class ThrowingHost {
    private static RuntimeException fail() { return new IllegalStateException("host is not ready"); }

    public static void setOptions(int mask) { throw fail(); }
    public static boolean start() { throw fail(); }
    public static int getItemCount(String id) { throw fail(); }
    public static void setItemCount(String id, int n) { throw fail(); }
    public static void addItemCount(String id, int n) { throw fail(); }
    public static String getItems() { throw fail(); }
    public static void openPurchaseView() { throw fail(); }
    public static void callCutin() { throw fail(); }
    public static void tweet(String text) { throw fail(); }
}
