/*
 * Defines the storage for two shared JNI pointers, both null at start.
 */
#include "JniRecords.h"

JNIEnv* s_env = nullptr;
jobject s_activityObject = nullptr;
