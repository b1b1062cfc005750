/*
 * Connects the game to the Android runtime: JNI_OnLoad stores the VM when the library loads, and
 * nativeInit stores it again and installs the host. The exported function's name spells out the
 * Java package, class and method, so renaming one of them breaks the binding.
 */
#include "platform/jni/native_entry.h"

#include "engine/director.h"
#include "engine/log.h"
#include "platform/ads.h"
#include "platform/jni/jni_helper.h"
#include "platform/jni/jni_host.h"
#include "start/app_delegate.h"

namespace platform::jni {

void nativeInit(JNIEnv* env, jclass activity) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK || !vm) {
        engine::logError("jni: the host's environment has no VM");
        return;
    }
    JniHelper::setJavaVM(vm);
    if (activity) JniHelper::keepClass(env, kHostClassName, activity);

    // The process keeps exactly one; both live until it ends.
    static AppDelegate app;
    // Static because setHost gets its address, which has to outlive this call.
    static JniHost host;
    engine::director().setHost(&host);
    platform::pluginFramework().setVirtualMachine(vm);
}

}  // namespace platform::jni

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    platform::jni::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_org_mofutama_game_AppActivity_nativeInit(JNIEnv* env, jclass activity) {
    platform::jni::nativeInit(env, activity);
}
}
