// The fake Java environment, driven the way the suite's JNI entries use it.
#include <gtest/gtest.h>

#include "fake_jvm.h"

namespace {

using win::jni::FakeJvm;

// A native entry written as the plug-in entries are: read a string and an int[],
// change the array in place, answer a new string.
jstring EchoAndDouble(JNIEnv* env, jobject, jstring text, jintArray ids) {
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  // Copied by length before the release, since JNI promises neither a closing zero nor a valid
  // pointer afterwards.
  std::u16string copy(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
  env->ReleaseStringChars(text, chars);
  const jsize count = env->GetArrayLength(ids);
  jint* values = env->GetIntArrayElements(ids, nullptr);
  for (jsize i = 0; i < count; ++i) values[i] *= 2;
  // Mode 0 copies the doubled values back into the Java array and frees the buffer; without this
  // call the changes could be lost.
  env->ReleaseIntArrayElements(ids, values, 0);
  copy += u" \u00e9";
  return env->NewString(reinterpret_cast<const jchar*>(copy.c_str()), static_cast<jsize>(copy.size()));
}

TEST(FakeJvm, StringAndIntArrayRoundTrip) {
  FakeJvm jvm;
  // 0x7FFF doubled is 0xFFFE, which stays positive only if elements keep all 32 bits.
  jintArray ids = jvm.NewIntArray({1, 2, 0x7FFF});
  jstring result = EchoAndDouble(jvm.env(), nullptr, jvm.NewString(u"caf\u00e9"), ids);
  EXPECT_EQ(jvm.StringValue(result), u"caf\u00e9 \u00e9");
  EXPECT_EQ(jvm.IntArrayValue(ids), (std::vector<jint>{2, 4, 0xFFFE}));
  // Both the string's characters and the array's elements were handed out, so zero means that each
  // was given back.
  EXPECT_EQ(jvm.OutstandingBuffers(), 0);

  // JNI_ABORT drops changes.
  jint* values = jvm.env()->GetIntArrayElements(ids, nullptr);
  // The array's first element is 2 after the doubling, so 99 would show below if the abort still
  // copied back.
  values[0] = 99;
  jvm.env()->ReleaseIntArrayElements(ids, values, JNI_ABORT);
  EXPECT_EQ(jvm.IntArrayValue(ids)[0], 2);
  // The three bytes E6 97 A5 are one character in UTF-8 and must become the single unit U+65E5.
  EXPECT_EQ(jvm.StringValue(jvm.env()->NewStringUTF("\xE6\x97\xA5 ok")), u"\u65e5 ok");
}

TEST(FakeJvm, StaticCallbackFieldsAndObjectArrays) {
  FakeJvm jvm;
  jclass util = jvm.DefineClass("com/korvane/designer/common/KorvaneUtil");
  std::u16string shown;
  // The handler gets its arguments in signature order, the string in args[0].l and the two ints in
  // .i, and answers through the jvalue member that fits the return type I.
  jvm.DefineMethod(util, "openGenericMessageBox", "(Ljava/lang/String;II)I",
                   [&](FakeJvm& j, jobject, const std::vector<jvalue>& args) {
                     shown = j.StringValue(args[0].l);
                     jvalue answer{};
                     answer.i = args[1].i + args[2].i;
                     return answer;
                   });
  JNIEnv* env = jvm.env();
  // This global reference is not deleted in the test, which is why the count below is 1.
  jclass found = static_cast<jclass>(env->NewGlobalRef(env->FindClass("com/korvane/designer/common/KorvaneUtil")));
  jmethodID box = env->GetStaticMethodID(found, "openGenericMessageBox", "(Ljava/lang/String;II)I");
  ASSERT_NE(box, nullptr);
  // 4 + 32 = 36 shows that both ints passed through the variadic call.
  EXPECT_EQ(env->CallStaticIntMethod(found, box, jvm.NewString(u"Question?"), 4, 32), 36);
  EXPECT_EQ(shown, u"Question?");
  EXPECT_EQ(jvm.GlobalReferences(), 1);

  jclass info = jvm.DefineClass("com/korvane/designer/nolva/dialogs/CommentDialogInfo");
  jobject object = jvm.NewInstance(info);
  jfieldID nativeInfo = env->GetFieldID(info, "nativeInfo", "J");
  env->SetLongField(object, nativeInfo, static_cast<jlong>(0x7FFF12345678));  // a 64-bit pointer survives
  EXPECT_EQ(env->GetLongField(object, nativeInfo), 0x7FFF12345678);
  // Reads by name what the JNI setter stored by field id, so both ways must reach the same
  // storage.
  EXPECT_EQ(jvm.Field(object, "nativeInfo").j, 0x7FFF12345678);

  // The null initial element fills all six slots; only slot 1 is set afterwards.
  jobjectArray names = env->NewObjectArray(6, env->FindClass("java/lang/String"), nullptr);
  env->SetObjectArrayElement(names, 1, jvm.NewString(u"server"));
  EXPECT_EQ(jvm.ObjectArrayValue(names).size(), 6u);
  EXPECT_EQ(env->GetObjectArrayElement(names, 0), nullptr);  // null entries allowed
  EXPECT_EQ(jvm.StringValue(env->GetObjectArrayElement(names, 1)), u"server");
}

TEST(FakeJvm, MissingMethodsRaiseAndCallsAreRecorded) {
  FakeJvm jvm;
  jclass monitor = jvm.DefineClass("org/eclipse/core/runtime/IProgressMonitor");
  int worked = 0;
  jvm.DefineMethod(monitor, "worked", "(I)V", [&](FakeJvm&, jobject, const std::vector<jvalue>& args) {
    worked += args[0].i;
    return jvalue{};
  });
  jobject instance = jvm.NewInstance(monitor);
  JNIEnv* env = jvm.env();
  // Empties the record after the set-up, so the list compared below starts with the first
  // GetObjectClass.
  jvm.ClearCalls();
  jmethodID missing = env->GetMethodID(env->GetObjectClass(instance), "isCanceled", "()Z");
  EXPECT_EQ(missing, nullptr);
  EXPECT_TRUE(env->ExceptionCheck());
  // The failed lookup leaves an exception pending; it has to go before the next lookup, and the
  // call is itself recorded.
  env->ExceptionClear();
  // GetObjectClass is an argument here, so it runs, and is recorded, before GetMethodID.
  jmethodID work = env->GetMethodID(env->GetObjectClass(instance), "worked", "(I)V");
  env->CallVoidMethod(instance, work, 5);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(worked, 5);
  // The table slots as called: jni.h's C++ wrappers pass variadic calls on as "V" calls.
  EXPECT_EQ(jvm.Calls(), (std::vector<std::string>{"GetObjectClass", "GetMethodID", "ExceptionCheck", "ExceptionClear",
                                                    "GetObjectClass", "GetMethodID", "CallVoidMethodV",
                                                    "ExceptionCheck"}));
  // Comes after the comparison of calls, so this lookup does not appear in that list.
  EXPECT_EQ(env->FindClass("no/such/Class"), nullptr);
  EXPECT_EQ(jvm.PendingException(), "java/lang/NoClassDefFoundError");
}

}  // namespace
