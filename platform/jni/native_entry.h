#pragma once
// The native side of the host activity: the library's load hook and the entry
// point the activity calls once with its environment.
#include <jni.h>

namespace platform::jni {

// Creates the one application object, keeps the VM handle, hands it to the
// ad plug-in framework and makes the host activity's class (kept, so that
// any thread finds it) the game's host.
// Calling it again keeps the same application object.
void nativeInit(JNIEnv* env, jclass activity);

}  // namespace platform::jni

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL Java_org_mofutama_game_AppActivity_nativeInit(JNIEnv* env, jclass activity);
}
