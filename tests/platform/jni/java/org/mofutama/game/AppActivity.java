package org.mofutama.game;

import java.io.File;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

// Stands in for the phone's activity: the ad SDK's static calls and the share
// method, each recorded, over a wallet of item counts kept here.
public final class AppActivity {
    static native void nativeInit();

    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Integer> counts = new TreeMap<>();
    private static byte[] lastTweet = null;

    public static void boot() { nativeInit(); }

    public static void setOptions(int mask) { calls.add("setOptions(I)V " + mask); }

    public static boolean start() {
        calls.add("start()Z");
        return true;
    }

    public static int getItemCount(String id) {
        calls.add("getItemCount(Ljava/lang/String;)I " + id);
        return counts.getOrDefault(id, 0);
    }

    public static void setItemCount(String id, int n) {
        calls.add("setItemCount(Ljava/lang/String;I)V " + id + " " + n);
        counts.put(id, n);
    }

    public static void addItemCount(String id, int n) {
        calls.add("addItemCount(Ljava/lang/String;I)V " + id + " " + n);
        counts.merge(id, n, Integer::sum);
    }

    // One object for one item, an array for several, as the SDK answers.
    public static String getItems() {
        calls.add("getItems()Ljava/lang/String;");
        List<String> objects = new ArrayList<>();
        for (Map.Entry<String, Integer> e : counts.entrySet()) {
            objects.add("{\"id\":\"" + e.getKey() + "\",\"name\":\"猫缶\uD83D\uDC1F\",\"count\":" + e.getValue() + "}");
        }
        return objects.size() == 1 ? objects.get(0) : "[" + String.join(",", objects) + "]";
    }

    public static void openPurchaseView() { calls.add("openPurchaseView()V"); }

    public static void callCutin() { calls.add("callCutin()V"); }

    public static void tweet(String text) {
        calls.add("tweet(Ljava/lang/String;)V");
        lastTweet = text == null ? null : text.getBytes(StandardCharsets.UTF_8);
    }

    // Not an SDK call: hands a text straight back, to check both directions.
    public static String echo(String text) { return text; }

    // The test's side reads the records as UTF-8 bytes, decoded by Java.
    public static byte[] takeCalls() {
        byte[] out = String.join("\n", calls).getBytes(StandardCharsets.UTF_8);
        calls.clear();
        return out;
    }

    public static byte[] lastTweet() { return lastTweet; }

    // A class from a loader of its own, which FindClass does not search.
    public static Class<?> loadApart(String dir, String name) throws MalformedURLException, ClassNotFoundException {
        URLClassLoader loader = new URLClassLoader(new URL[] {new File(dir).toURI().toURL()}, null);
        return Class.forName(name, true, loader);
    }

    public static int callCount() { return calls.size(); }

    public static void reset() {
        calls.clear();
        counts.clear();
        lastTweet = null;
    }
}
