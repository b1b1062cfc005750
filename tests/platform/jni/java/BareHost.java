// A host that offers none of the calls: some names exist with other
// signatures, which must count as missing too.
public final class BareHost {
    public static long getItemCount(String id) { return 7; }
    public static void tweet(int n) {}
    public static int start(int n) { return n; }
}
