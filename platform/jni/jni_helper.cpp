/*
 * Keeps the VM pointer and one class reference for the process, and builds thread environments,
 * class look-ups and string conversions on them. setJavaVM has to run before getEnv can answer.
 * Look-ups and string calls clear a pending exception themselves, because JNI permits few calls
 * while one is pending. The pointer is atomic and the kept class sits behind a mutex, as several
 * threads may use them.
 */
#include "platform/jni/jni_helper.h"

#include <atomic>
#include <mutex>

#include "engine/log.h"
#include "platform/jni/utf16.h"

namespace platform::jni {
namespace {

std::atomic<JavaVM*> theVM{nullptr};

// Detaches a thread that getEnv attached, when that thread ends; a thread the
// runtime itself started is left alone.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attached;

struct KeptClass {
    std::string name;
    jclass ref = nullptr;
};
std::mutex keptMutex;
KeptClass kept;

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { theVM = vm; }
JavaVM* JniHelper::getJavaVM() { return theVM; }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = theVM;
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) {
        engine::logError("jni: GetEnv failed with " + std::to_string(got));
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("mofutama"), nullptr};
    if (vm->AttachCurrentThread(&env, &args) != JNI_OK) {
        engine::logError("jni: cannot attach this thread");
        return nullptr;
    }
    // Set only after an attach made here, which is what arms the detach at thread end. A thread
    // that was already attached returned earlier and leaves this null.
    attached.vm = vm;
    return static_cast<JNIEnv*>(env);
}

void JniHelper::keepClass(JNIEnv* env, const char* className, jclass cls) {
    // A local reference would end with the native call that brought it, so a global one is stored.
    jclass global = static_cast<jclass>(env->NewGlobalRef(cls));
    std::lock_guard lock(keptMutex);
    if (kept.ref) env->DeleteGlobalRef(kept.ref);
    kept = {className, global};
}

jclass JniHelper::findClass(JNIEnv* env, const char* className) {
    jclass cls = env->FindClass(className);
    // A failed FindClass leaves an exception pending, which has to be cleared before NewLocalRef
    // below.
    if (!clearException(env) && cls) return cls;
    std::lock_guard lock(keptMutex);
    // Hands out a new local reference, so the caller can release it just like one from FindClass
    // and the kept global stays valid.
    if (kept.ref && kept.name == className) return static_cast<jclass>(env->NewLocalRef(kept.ref));
    return nullptr;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jstring JniHelper::newString(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    // The cast below reads char16_t units as jchar, which needs equal sizes.
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env)) return nullptr;
    return s;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    const jsize n = env->GetStringLength(s);
    // The length counts UTF-16 units, so a character past U+FFFF takes two.
    std::u16string units(static_cast<size_t>(n), u'\0');
    env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env)) return {};
    return utf16ToUtf8(units);
}

StaticMethod::StaticMethod(JNIEnv* env, const char* className, const char* name, const char* signature)
    : class_(env, JniHelper::findClass(env, className)) {
    if (!class_) return;
    method_ = env->GetStaticMethodID(class_.get(), name, signature);
    if (JniHelper::clearException(env)) method_ = nullptr;
}

}  // namespace platform::jni
