#pragma once

#include <jni.h>

// The JNI environment and the calling Java object of the most recent renderer export. Every export
// stores both before anything else; every call from the library into Java goes through them, so it is
// made only on the host's render thread, inside a call from the host. They live with the engine
// foundation so that the asset streams can reach Java without depending on the entry layer.
extern JNIEnv* s_env;
extern jobject s_activityObject;
