// The bridge against a real JVM. A process can create only one, so every case
// here shares the one the environment starts; without a JVM they skip.
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/director.h"
#include "engine/log.h"
#include "platform/ad_network.h"
#include "platform/ads.h"
#include "platform/jni/jni_helper.h"
#include "platform/jni/jni_host.h"
#include "platform/jni/native_entry.h"
#include "platform/native_launcher.h"
#include "room/data/share_texts.h"
#include "start/app_delegate.h"

namespace {

using platform::jni::JniHelper;
using platform::jni::JniHost;
using namespace std::string_literals;

// Stays null when the test classes are absent or the JVM does not start; the fixture reads that as
// the signal to skip.
JavaVM* vm = nullptr;
// A JNIEnv is valid only on its own thread. This one belongs to the thread that ran SetUp, so
// worker threads below must get their own.
JNIEnv* mainEnv = nullptr;

// Starts the JVM before the first test and destroys it after the last. A start that fails is not
// reported as a test failure here; it only leaves the pointers null.
class JvmEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (!std::filesystem::is_directory(MOFUTAMA_JNI_TEST_CLASSES)) return;
        // The option array keeps a bare pointer into this string, so it has to live until
        // JNI_CreateJavaVM has returned.
        std::string classPath = "-Djava.class.path="s + MOFUTAMA_JNI_TEST_CLASSES;
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 2;
        args.options = options;
        // An option the JVM does not know makes the start fail, so the cases can't run with
        // -Xcheck:jni silently dropped.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) {
            vm = nullptr;
            return;
        }
        mainEnv = static_cast<JNIEnv*>(env);
    }
    void TearDown() override {
        if (vm) vm->DestroyJavaVM();
    }
};

// Registered during static initialization, so it is in place before the tests run. GoogleTest owns
// the object and deletes it.
const auto* const jvmEnvironment = testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Everything the JVM writes to fd 1 and 2 (where -Xcheck:jni reports) while
// it lives; nothing else may print meanwhile.
class CapturedOutput {
public:
    CapturedOutput() {
        // Empties the stdio buffers first; text printed earlier would otherwise be flushed into
        // the capture file later.
        std::fflush(nullptr);
        file_ = std::tmpfile();
        // These duplicates are the only way back to the real outputs once fds 1 and 2 point at the
        // file.
        saved1_ = dup(1);
        saved2_ = dup(2);
        dup2(fileno(file_), 1);
        dup2(fileno(file_), 2);
    }
    ~CapturedOutput() { finish(); }
    // Ends the capture and returns its text. Later calls, including the one from the destructor,
    // find file_ null and return the stored text without touching the descriptors again.
    std::string finish() {
        if (!file_) return text_;
        // Must come before the descriptors are restored, or text still buffered would go to the
        // real output instead of the file.
        std::fflush(nullptr);
        dup2(saved1_, 1);
        dup2(saved2_, 2);
        close(saved1_);
        close(saved2_);
        // fds 1 and 2 shared this file's offset, which now stands at the end of what was written.
        std::rewind(file_);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) text_.append(buf, n);
        std::fclose(file_);
        file_ = nullptr;
        return text_;
    }

private:
    std::FILE* file_ = nullptr;
    int saved1_ = -1, saved2_ = -1;
    std::string text_;
};

// Calls a static method of the stand-in activity directly, not through the
// bridge, so that what the test reads does not rest on the code under test.
jclass activityClass(JNIEnv* env) { return env->FindClass("org/mofutama/game/AppActivity"); }

void callActivity(JNIEnv* env, const char* name) {
    jclass cls = activityClass(env);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, name, "()V"));
    // Few JNI calls are allowed while a Java exception is pending, so it is printed and cleared
    // here and turned into a test failure.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << name << " threw";
    }
    // This thread does not return to Java after the call, so nothing would free the local
    // reference for us.
    env->DeleteLocalRef(cls);
}

// The bytes Java's own UTF-8 encoder made; nullopt for a null array.
std::optional<std::string> activityBytes(JNIEnv* env, const char* name) {
    jclass cls = activityClass(env);
    auto bytes = static_cast<jbyteArray>(env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, name, "()[B")));
    // DeleteLocalRef is among the calls allowed with an exception pending, so releasing the class
    // before the check covers every path out.
    env->DeleteLocalRef(cls);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << name << " threw";
        return std::nullopt;
    }
    if (!bytes) return std::nullopt;
    // An empty array gives an empty string, which stays distinct from the nullopt of a null array.
    // The region call copies the bytes, so the array can be released afterwards.
    std::string out(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    env->DeleteLocalRef(bytes);
    return out;
}

// Reading also has to empty the record, since the step loop below expects each read to hold its
// own call alone. The fallback text keeps a null array from passing for "no calls", which is the
// empty string.
std::string takeCalls() { return activityBytes(mainEnv, "takeCalls").value_or("<null>"); }

// Boots the game through the activity, as the phone does, once per process.
void boot() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a failed registration is reported once and not tried again by each
    // later test.
    done = true;
    jclass cls = activityClass(mainEnv);
    // The entry point is linked into the test program, not loaded as a library by Java, so its
    // address is bound to the method by hand.
    JNINativeMethod entry{const_cast<char*>("nativeInit"), const_cast<char*>("()V"),
                          reinterpret_cast<void*>(&Java_org_mofutama_game_AppActivity_nativeInit)};
    ASSERT_EQ(mainEnv->RegisterNatives(cls, &entry, 1), JNI_OK);
    mainEnv->DeleteLocalRef(cls);
    callActivity(mainEnv, "boot");
}

// All cases share one booted game and one activity. Each starts from a reset activity, which the
// exact counts below rely on, and puts back the host it found.
class Jvm : public testing::Test {
protected:
    void SetUp() override {
        if (!vm) GTEST_SKIP() << "no JVM could be started";
        boot();
        savedHost_ = engine::director().host();
        callActivity(mainEnv, "reset");
    }
    void TearDown() override {
        // TearDown runs even after a skip in SetUp; without the check a skipped case would hand
        // the director a null host.
        if (vm) engine::director().setHost(savedHost_);
    }

private:
    engine::Host* savedHost_ = nullptr;
};

TEST_F(Jvm, NativeEntryCreatesTheOneAppAndHandsOverTheVm) {
    // JNI_OnLoad runs when the library loads; here the library is linked in.
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
    EXPECT_EQ(JniHelper::getJavaVM(), vm);

    auto* app = dynamic_cast<AppDelegate*>(engine::Application::instance());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(platform::pluginFramework().virtualMachine(), static_cast<void*>(vm));
    auto* host = dynamic_cast<JniHost*>(engine::director().host());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->className(), "org/mofutama/game/AppActivity");

    // A second boot in the same process must keep the app and host objects that exist, not build
    // new ones.
    callActivity(mainEnv, "boot");
    EXPECT_EQ(engine::Application::instance(), app);
    EXPECT_EQ(engine::director().host(), host);
}

TEST_F(Jvm, EverySdkOperationReachesItsHostMethodWithItsValues) {
    struct Step {
        std::function<void()> call;
        const char* record;
    };
    int count = 0;
    bool started = false;
    std::string items;
    // The steps build on each other: 100 set, then 10 and 1 added, make the 111 read back. A
    // record is the Java method name joined to its signature, then the arguments.
    const Step steps[] = {
        {[] { platform::AdNetwork::setOptions(engine::director().host(), 4112); }, "setOptions(I)V 4112"},
        {[&] { started = platform::AdNetwork::start(engine::director().host()); }, "start()Z"},
        {[] { platform::AdNetwork::setItemCount(engine::director().host(), "nekokan_appc", 100); },
         "setItemCount(Ljava/lang/String;I)V nekokan_appc 100"},
        {[] { platform::AdNetwork::addItemCount(engine::director().host(), "nekokan_appc", 10); },
         "addItemCount(Ljava/lang/String;I)V nekokan_appc 10"},
        {[] { platform::AdNetwork::addItemCount(engine::director().host(), "nekokan_appc", 1); },
         "addItemCount(Ljava/lang/String;I)V nekokan_appc 1"},
        {[&] { count = platform::AdNetwork::getItemCount(engine::director().host(), "nekokan_appc"); },
         "getItemCount(Ljava/lang/String;)I nekokan_appc"},
        {[&] { items = platform::AdNetwork::getItems(engine::director().host()); }, "getItems()Ljava/lang/String;"},
        {[] { platform::AdNetwork::openPurchaseView(engine::director().host()); }, "openPurchaseView()V"},
        {[] { platform::AdNetwork::callCutin(engine::director().host()); }, "callCutin()V"},
    };
    for (const Step& step : steps) {
        step.call();
        EXPECT_EQ(takeCalls(), step.record);
        EXPECT_FALSE(mainEnv->ExceptionCheck()) << step.record;
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(count, 111);
    const auto json = nlohmann::json::parse(items);
    EXPECT_EQ(json.at("id"), "nekokan_appc");
    EXPECT_EQ(json.at("name"), "猫缶\U0001F41F");
    EXPECT_EQ(json.at("count"), 111);

    // The media key stays on this side.
    platform::AdNetwork::setMediaKey("0123456789abcdef0123456789abcdef01234567");
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(Jvm, TweetReceivesTheDiaryCompleteTextUnchanged) {
    const std::string text = shareText(4, 0, 1, 0, "https://example.com/a", "https://example.com/i");
    // Finding the prefix at position 0 means the text starts with it. This makes sure the
    // arguments picked the diary text before its crossing is judged.
    ASSERT_EQ(text.rfind("Congratulations!観察日記コンプリート！Android\n", 0), 0u);

    platform::NativeLauncher::openTweetDialog(engine::director().host(), text.c_str());
    EXPECT_EQ(takeCalls(), "tweet(Ljava/lang/String;)V");
    EXPECT_EQ(activityBytes(mainEnv, "lastTweet"), text);
}

TEST_F(Jvm, StringsCrossBothWaysAsExactText) {
    const std::string texts[] = {
        "",
        "#もふたま。",
        "猫\U0001F408と\U0001F41F",  // outside the BMP: surrogate pairs on the Java side
        "before\0after"s,            // modified UTF-8 would turn this NUL into two bytes
        "\U0010FFFF",
    };
    JniHost host;
    for (const std::string& text : texts) {
        // An empty HostValue is how a void call reports success; nullopt would mean it failed.
        // Reading lastTweet checks the way into Java alone, so two conversion errors that cancel
        // out in echo still show.
        EXPECT_EQ(host.callStatic("tweet", "(Ljava/lang/String;)V", {text}), engine::HostValue{});
        EXPECT_EQ(activityBytes(mainEnv, "lastTweet"), text);
        EXPECT_EQ(host.callStatic("echo", "(Ljava/lang/String;)Ljava/lang/String;", {text}), engine::HostValue{text});
    }
}

TEST_F(Jvm, MissingHostOrMethodDoesNothingAndLeavesNoException) {
    struct Call {
        const char* method;
        const char* signature;
        std::vector<engine::HostValue> args;
    };
    const Call calls[] = {
        {"setOptions", "(I)V", {4112}},
        {"start", "()Z", {}},
        {"getItemCount", "(Ljava/lang/String;)I", {"nekokan_appc"s}},
        {"setItemCount", "(Ljava/lang/String;I)V", {"nekokan_appc"s, 5}},
        {"addItemCount", "(Ljava/lang/String;I)V", {"nekokan_appc"s, 10}},
        {"getItems", "()Ljava/lang/String;", {}},
        {"openPurchaseView", "()V", {}},
        {"callCutin", "()V", {}},
        {"tweet", "(Ljava/lang/String;)V", {"猫"s}},
    };
    // Whatever the reason a host can't answer, the result is the same: nullopt and no exception
    // left pending for the next JNI call.
    for (const char* className : {"BareHost", "ThrowingHost", "no/such/Host"}) {
        JniHost host(className);
        for (const Call& c : calls) {
            EXPECT_EQ(host.callStatic(c.method, c.signature, c.args), std::nullopt) << className << " " << c.method;
            EXPECT_FALSE(mainEnv->ExceptionCheck()) << className << " " << c.method;
        }

        // The wrappers turn nullopt into plain values: -1 for a count, which no real count of 0
        // can be mistaken for, false for start and an empty string for the items. The host must
        // outlive its time in the director; TearDown restores the saved one.
        engine::director().setHost(&host);
        EXPECT_EQ(platform::AdNetwork::getItemCount(engine::director().host(), "nekokan_appc"), -1) << className;
        EXPECT_FALSE(platform::AdNetwork::start(engine::director().host())) << className;
        EXPECT_EQ(platform::AdNetwork::getItems(engine::director().host()), "") << className;
        platform::NativeLauncher::openTweetDialog(engine::director().host(), "猫");
        EXPECT_FALSE(mainEnv->ExceptionCheck()) << className;
    }
}

TEST_F(Jvm, ArgumentsThatDoNotFitTheSignatureAreNotSent) {
    JniHost host;
    // JNI does not check arguments against a signature, so the bridge has to refuse them itself:
    // here a string for an int, then one argument too few, one too many, an unmatched return type
    // and a missing one.
    EXPECT_EQ(host.callStatic("setOptions", "(I)V", {"4112"s}), std::nullopt);
    EXPECT_EQ(host.callStatic("setItemCount", "(Ljava/lang/String;I)V", {"nekokan_appc"s}), std::nullopt);
    EXPECT_EQ(host.callStatic("start", "()Z", {true}), std::nullopt);
    EXPECT_EQ(host.callStatic("start", "()J", {}), std::nullopt);
    EXPECT_EQ(host.callStatic("start", "()", {}), std::nullopt);
    EXPECT_EQ(takeCalls(), "");
    // The same host still works when the call fits.
    EXPECT_EQ(host.callStatic("start", "()Z", {}), engine::HostValue{true});
}

TEST_F(Jvm, CallFromAThreadTheVmDoesNotKnowAttachesIt) {
    // Both start as JNI_OK, so JNI_EDETACHED below can only come from the worker. GetEnv merely
    // asks and attaches nothing; the bridge call between the two queries does that, and the thread
    // is still attached when it returns.
    jint before = JNI_OK, during = JNI_OK;
    std::thread worker([&] {
        void* env = nullptr;
        before = vm->GetEnv(&env, JNI_VERSION_1_6);
        platform::AdNetwork::addItemCount(engine::director().host(), "nekokan_appc", 10);
        during = vm->GetEnv(&env, JNI_VERSION_1_6);
    });
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(during, JNI_OK);
    EXPECT_EQ(takeCalls(), "addItemCount(Ljava/lang/String;I)V nekokan_appc 10");
}

// HiddenHost lies outside the JVM's class path and is loaded through the activity. FindClass from
// a native thread searches the system class loader, so it can't see such a class.
TEST_F(Jvm, KeptClassIsFoundWhereFindClassCannotSeeIt) {
    JNIEnv* env = mainEnv;
    jclass activity = activityClass(env);
    jmethodID load =
        env->GetStaticMethodID(activity, "loadApart", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Class;");
    jstring dir = env->NewStringUTF(MOFUTAMA_JNI_TEST_CLASSES_APART);
    jstring name = env->NewStringUTF("HiddenHost");
    auto hidden = static_cast<jclass>(env->CallStaticObjectMethod(activity, load, dir, name));
    ASSERT_FALSE(env->ExceptionCheck());
    ASSERT_NE(hidden, nullptr);
    env->DeleteLocalRef(dir);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(activity);

    JniHost host("HiddenHost");
    const std::vector<engine::HostValue> args{"nekokan_appc"s};
    // Shows that the plain lookup fails first. The same host object must then succeed, so the
    // failure may not be remembered.
    EXPECT_EQ(host.callStatic("getItemCount", "(Ljava/lang/String;)I", args), std::nullopt);
    JniHelper::keepClass(env, "HiddenHost", hidden);
    // keepClass needs a reference of its own: this local one ends here, and a local reference
    // could not serve the worker thread below anyway.
    env->DeleteLocalRef(hidden);
    EXPECT_EQ(host.callStatic("getItemCount", "(Ljava/lang/String;)I", args), engine::HostValue{42});
    // The same from a thread the game attached.
    std::optional<engine::HostValue> fromWorker;
    std::thread([&] { fromWorker = host.callStatic("getItemCount", "(Ljava/lang/String;)I", args); }).join();
    EXPECT_EQ(fromWorker, engine::HostValue{42});
    EXPECT_FALSE(env->ExceptionCheck());
}

// -Xcheck:jni warns once a thread holds more local references than it
// planned for; a fresh thread starts with none.
std::string jvmOutputOnFreshThread(const std::function<void()>& work) {
    std::string out;
    std::thread worker([&] {
        CapturedOutput captured;
        work();
        // Taken while the thread still runs, so the text covers the work and not what the JVM may
        // print as the thread ends.
        out = captured.finish();
    });
    worker.join();
    return out;
}

TEST_F(Jvm, LeakedLocalReferencesAreReported) {
    // The check the next case rests on: a plain leak must show.
    const std::string out = jvmOutputOnFreshThread([] {
        // A new thread needs its own JNIEnv; mainEnv may not be used here.
        JNIEnv* env = JniHelper::getEnv();
        for (int i = 0; i < 100; ++i) env->NewStringUTF("leak");
        env->ExceptionCheck();
    });
    EXPECT_NE(out.find("JNI local refs"), std::string::npos) << out;
}

TEST_F(Jvm, TenThousandCallsLeaveNoLocalReferencesBehind) {
    JniHost bare("BareHost");
    JniHost throwing("ThrowingHost");
    JniHost activity;
    // Order and number matter to the totals below: the first six go to the recording activity, the
    // eighth is the one that logs, and index 0 gets the odd call, as 10000 = 1111 * 9 + 1.
    const std::function<void()> calls[] = {
        [] { platform::AdNetwork::setOptions(engine::director().host(), 4112); },
        [] { platform::AdNetwork::start(engine::director().host()); },
        [] { platform::AdNetwork::addItemCount(engine::director().host(), "nekokan_appc", 1); },
        [] { platform::AdNetwork::getItemCount(engine::director().host(), "nekokan_appc"); },
        [] { platform::AdNetwork::getItems(engine::director().host()); },
        [] { platform::NativeLauncher::openTweetDialog(engine::director().host(), "観察日記\U0001F408"); },
        [&] { bare.callStatic("getItemCount", "(Ljava/lang/String;)I", {"nekokan_appc"s}); },
        [&] { throwing.callStatic("getItems", "()Ljava/lang/String;", {}); },
        [&] { activity.callStatic("echo", "(Ljava/lang/String;)Ljava/lang/String;", {"猫"s}); },
    };
    // The bridge's own log lines stay out of what the JVM is checked for.
    int logLines = 0;
    engine::setLogSink([&](engine::LogLevel, const std::string&) { ++logLines; });
    const std::string out = jvmOutputOnFreshThread([&] {
        for (int i = 0; i < 10000; ++i) calls[i % std::size(calls)]();
    });
    // The sink refers to the local logLines, so it must be removed before this test returns.
    engine::setLogSink(nullptr);
    EXPECT_EQ(out, "");
    EXPECT_EQ(logLines, 1111) << "one line for each call that threw";

    JNIEnv* env = mainEnv;
    jclass cls = activityClass(env);
    const jint recorded = env->CallStaticIntMethod(cls, env->GetStaticMethodID(cls, "callCount", "()I"));
    env->DeleteLocalRef(cls);
    ASSERT_FALSE(env->ExceptionCheck());
    // 1111 rounds of nine, six of which reach the recorder, and one more setOptions.
    EXPECT_EQ(recorded, 1111 * 6 + 1);
    // One can was added in each of 1111 rounds, starting from the reset count. This call comes
    // after callCount was read, so it does not disturb that total.
    EXPECT_EQ(platform::AdNetwork::getItemCount(engine::director().host(), "nekokan_appc"), 1111);
}

}  // namespace
