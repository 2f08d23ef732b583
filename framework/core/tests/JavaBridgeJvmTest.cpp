// The Java bridge once through a real JVM: a long Java string converted and back, and a
// message box routed to the plug-in's utility class, which records and answers it.
#include <gtest/gtest.h>

#include <string>

#include "core/hostui/HostUICallback.h"
#include "core/java/JavaHostUI.h"
#include "core/java/JavaStrings.h"
#include "core/string/WideText.h"
#include "jvm_harness.h"

namespace {

class JavaBridgeJvm : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env = jvmtest::Env();
    ASSERT_NE(m_env, nullptr) << jvmtest::Failure();
    m_util = m_env->FindClass(JAVA_UTIL_CLASS);
    ASSERT_NE(m_util, nullptr) << jvmtest::TakeException(m_env);
    // The class's static state outlasts a test, and the test below expects exactly one box, so it
    // starts from a reset class.
    m_env->CallStaticVoidMethod(m_util, m_env->GetStaticMethodID(m_util, "reset", "()V"));
  }
  void TearDown() override {
    // gtest runs TearDown even after a failed ASSERT in SetUp, so without a JVM m_env is still
    // null here.
    if (m_env) ForgetJavaUtilClass(m_env);
  }
  JNIEnv* m_env = nullptr;
  jclass m_util = nullptr;
};

TEST_F(JavaBridgeJvm, LongStringsAreCutAtACharacterAndBoxesAreAnsweredByJava) {
  std::u16string value;
  // 300 characters, more than 255 bytes at even one byte each, so the conversion has to cut.
  // Mixing two kinds of character lets the cut fall next to either.
  for (int i = 0; i < 150; ++i) value += u"\u00e9\u65e5";
  CKRVString text;
  JStringToString(text, m_env, jvmtest::NewString(m_env, value));
  EXPECT_LE(text.GetLength(), 255u);
  const std::u16string back = ToWideString(text);
  EXPECT_FALSE(back.empty());
  // Had the cut split a character, its remains would not match the original at that place.
  EXPECT_EQ(value.compare(0, back.size(), back), 0);
  EXPECT_EQ(jvmtest::StringOf(m_env, StringToJString(m_env, text)), back);

  // The answer is handed to the Java class beforehand, in an array of one, and the box call must
  // bring it back unchanged.
  jintArray answers = m_env->NewIntArray(1);
  const jint answer = HUI_RESULT_NO_TO_ALL;
  m_env->SetIntArrayRegion(answers, 0, 1, &answer);
  m_env->CallStaticVoidMethod(m_util, m_env->GetStaticMethodID(m_util, "scriptAnswers", "([I)V"), answers);
  const char question[] = "Overwrite the newer design?";
  // 0x2002 holds two arguments for Java: the box type 2 and the to-all part 0x2000. The fields
  // first and second below check the split.
  EXPECT_EQ(JavaHostUICallback(m_env, HUI_MESSAGE_BOX_ALL, reinterpret_cast<HUIVALUE>(question), 0x2002),
            HUI_RESULT_NO_TO_ALL);
  ASSERT_EQ(jvmtest::TakeException(m_env), "");

  auto boxes = static_cast<jobjectArray>(m_env->CallStaticObjectMethod(
      m_util, m_env->GetStaticMethodID(m_util, "boxes", "()[Lcom/korvane/designer/common/KorvaneUtil$Box;")));
  ASSERT_EQ(m_env->GetArrayLength(boxes), 1);
  jobject box = m_env->GetObjectArrayElement(boxes, 0);
  jclass boxClass = m_env->GetObjectClass(box);
  EXPECT_EQ(jvmtest::StringOf(m_env, static_cast<jstring>(m_env->GetObjectField(
                                        box, m_env->GetFieldID(boxClass, "text", "Ljava/lang/String;")))),
            u"Overwrite the newer design?");
  EXPECT_EQ(m_env->GetIntField(box, m_env->GetFieldID(boxClass, "first", "I")), 2);
  EXPECT_EQ(m_env->GetIntField(box, m_env->GetFieldID(boxClass, "second", "I")), 0x2000);
}

}  // namespace
