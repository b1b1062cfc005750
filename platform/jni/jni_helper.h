#pragma once
// Our own thin layer over JNI: the one VM handle of the process, the current
// thread's environment, static method look-ups that leave no exception behind,
// and strings carried as exact UTF-8.
#include <jni.h>

#include <string>
#include <string_view>

namespace platform::jni {

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread on first use (it
    // is detached again when the thread ends). nullptr without a VM.
    static JNIEnv* getEnv();

    // Keeps a global reference to a class under its name. FindClass on a
    // thread the game attached sees only the system's classes, not the app's;
    // a kept class is found all the same. Replaces an earlier one.
    static void keepClass(JNIEnv* env, const char* className, jclass cls);

    // A local reference to the named class (released by the caller), or
    // nullptr with nothing pending.
    static jclass findClass(JNIEnv* env, const char* className);

    // Clears a pending exception; true when there was one.
    static bool clearException(JNIEnv* env);

    // A local reference (released by the caller), or nullptr with no string
    // made when the runtime is out of memory.
    static jstring newString(JNIEnv* env, std::string_view utf8);
    static std::string toUtf8(JNIEnv* env, jstring s);
};

// A local reference released when it goes out of scope, so that a host call
// made ten thousand times leaves the frame as it found it.
template <typename T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

// A static method found on a class by name and signature; owns the class
// reference. Empty, with nothing pending, when either is missing.
class StaticMethod {
public:
    StaticMethod(JNIEnv* env, const char* className, const char* name, const char* signature);
    explicit operator bool() const { return method_ != nullptr; }
    jclass classRef() const { return class_.get(); }
    jmethodID id() const { return method_; }

private:
    LocalRef<jclass> class_;
    jmethodID method_ = nullptr;
};

}  // namespace platform::jni
