// The fake JNIEnv: one function per table slot the suite uses, over FakeJvm's objects.
// Slots the suite never calls stay null, so an unexpected call fails at once.
#include "fake_jvm.h"

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace win::jni {

// One struct stands in for every Java object, and `kind` tells which of the containers below holds
// its content. A JNI handle (jobject, jclass, jstring, jintArray) is simply the address of an
// Object, so converting between the two is a cast.
struct FakeJvm::Object {
  enum class Kind { Class, Instance, String, IntArray, ObjectArray, Throwable };
  Kind kind;
  Object* cls = nullptr;  // the class of an instance, string, array or throwable
  std::string name;       // a class's name
  std::u16string text;
  std::vector<jint> ints;
  std::vector<jobject> elements;
  std::map<std::string, jvalue, std::less<>> fields;
  std::map<std::string, Method, std::less<>> methods;  // a class's, by name + signature
};

// What a jmethodID or jfieldID points to. It holds names rather than the Method itself, so the
// function or value is looked up again at each use.
struct FakeJvm::MemberId {
  std::string name;
  std::string signature;
  bool isStatic;
};

namespace {

FakeJvm& Jvm(JNIEnv* env);

// Parameter type codes of a method signature ("(Ljava/lang/String;I[I)V" -> "LI[").
std::string ParameterCodes(const std::string& signature) {
  std::string codes;
  // Starts after the opening parenthesis. `code` keeps the first character of a parameter while
  // `j` runs to its last, so an array yields '[' whatever its elements are. For
  // "([Ljava/lang/String;Z)V", i = 1 gives '[' and j moves over 'L' to the ';', then 'Z' follows:
  // "[Z". A class name without its ';' ends the scan with the codes found so far.
  for (size_t i = 1; i < signature.size() && signature[i] != ')'; ++i) {
    const char code = signature[i];
    size_t j = i;
    while (j < signature.size() && signature[j] == '[') ++j;
    if (j < signature.size() && signature[j] == 'L') j = signature.find(';', j);
    if (j == std::string::npos) break;
    codes += code;
    i = j;
  }
  return codes;
}

// Reads C variadic arguments, which carry no types, guided by the signature. The type given to
// va_arg must be the promoted one: boolean, byte, char and short arrive as int, and float arrives
// as double. A wrong type here would also misread the arguments after it. Objects and arrays ('L'
// and '[') both take the default branch. Reading advances the list, so it can be walked only once.
std::vector<jvalue> ArgsFromList(const std::string& signature, va_list args) {
  std::vector<jvalue> values;
  for (char code : ParameterCodes(signature)) {
    jvalue v{};
    switch (code) {
      case 'Z': v.z = static_cast<jboolean>(va_arg(args, int)); break;
      case 'B': v.b = static_cast<jbyte>(va_arg(args, int)); break;
      case 'C': v.c = static_cast<jchar>(va_arg(args, int)); break;
      case 'S': v.s = static_cast<jshort>(va_arg(args, int)); break;
      case 'I': v.i = va_arg(args, jint); break;
      case 'J': v.j = va_arg(args, jlong); break;
      case 'F': v.f = static_cast<jfloat>(va_arg(args, double)); break;
      case 'D': v.d = va_arg(args, double); break;
      default: v.l = va_arg(args, jobject); break;
    }
    values.push_back(v);
  }
  return values;
}

// The array has no length of its own, so the signature supplies the count. A null array gives an
// empty vector, as in a call of a method without parameters.
std::vector<jvalue> ArgsFromArray(const std::string& signature, const jvalue* args) {
  const size_t count = ParameterCodes(signature).size();
  return std::vector<jvalue>(args, args + (args ? count : 0));
}

// Typed access to jvalue and the type's name in JNI function names.
template <typename T> T As(const jvalue& v);
// These specializations fix the types the table supports. A new return type needs its own As and
// TypeName before Run can be instantiated for it, and a new field type needs Wrap as well. The
// void version lets Run end in the same return statement for every type.
template <> jobject As<jobject>(const jvalue& v) { return v.l; }
template <> jboolean As<jboolean>(const jvalue& v) { return v.z; }
template <> jint As<jint>(const jvalue& v) { return v.i; }
template <> jlong As<jlong>(const jvalue& v) { return v.j; }
template <> void As<void>(const jvalue&) {}

template <typename T> jvalue Wrap(T value);
template <> jvalue Wrap<jobject>(jobject value) { jvalue v{}; v.l = value; return v; }
template <> jvalue Wrap<jboolean>(jboolean value) { jvalue v{}; v.z = value; return v; }
template <> jvalue Wrap<jint>(jint value) { jvalue v{}; v.i = value; return v; }
template <> jvalue Wrap<jlong>(jlong value) { jvalue v{}; v.j = value; return v; }

template <typename T> constexpr const char* TypeName();
template <> constexpr const char* TypeName<jobject>() { return "Object"; }
template <> constexpr const char* TypeName<jboolean>() { return "Boolean"; }
template <> constexpr const char* TypeName<jint>() { return "Int"; }
template <> constexpr const char* TypeName<jlong>() { return "Long"; }
template <> constexpr const char* TypeName<void>() { return "Void"; }

}  // namespace

// The table's functions; a struct so they reach FakeJvm's private parts.
struct FakeJvm::Table {
  using Kind = Object::Kind;

  // Entry point of the table functions: finds the FakeJvm behind the env and logs the call before
  // any work is done, so a call that fails is in Calls() too. The functions then work on FakeJvm's
  // own methods, not on other table slots, which keeps it at one entry per JNI call. The log is
  // appended to without a lock, so one FakeJvm serves one thread at a time.
  static FakeJvm& J(JNIEnv* env, const char* call) {
    FakeJvm& jvm = Jvm(env);
    jvm.calls_.emplace_back(call);
    return jvm;
  }

  // Classes and references.
  static jint GetVersion(JNIEnv* env) { J(env, "GetVersion"); return JNI_VERSION_1_8; }

  // Finds only names given to DefineClass before, by the test or by the constructor. Anything else
  // leaves NoClassDefFoundError pending and returns null, so native code can be tested against a
  // missing class.
  static jclass FindClass(JNIEnv* env, const char* name) {
    FakeJvm& jvm = J(env, "FindClass");
    const auto it = jvm.classes_.find(std::string_view(name ? name : ""));
    if (it == jvm.classes_.end()) {
      jvm.Raise("java/lang/NoClassDefFoundError");
      return nullptr;
    }
    return reinterpret_cast<jclass>(it->second);
  }

  static jclass GetObjectClass(JNIEnv* env, jobject object) {
    FakeJvm& jvm = J(env, "GetObjectClass");
    Object* o = jvm.ObjectOf(object);
    return o ? reinterpret_cast<jclass>(o->cls) : nullptr;
  }

  static jboolean IsInstanceOf(JNIEnv* env, jobject object, jclass cls) {
    FakeJvm& jvm = J(env, "IsInstanceOf");
    Object* o = jvm.ObjectOf(object);
    // Null counts as an instance of any class, as in JNI. Otherwise the class must be the very
    // same object: the fake classes have no superclasses, so a string is not an instance of
    // "java/lang/Object" here.
    return !o || o->cls == jvm.ObjectOf(cls) ? JNI_TRUE : JNI_FALSE;
  }

  static jboolean IsSameObject(JNIEnv* env, jobject a, jobject b) {
    J(env, "IsSameObject");
    return a == b ? JNI_TRUE : JNI_FALSE;
  }

  // A global reference is the same pointer as the local one, since objects live as long as the
  // FakeJvm. Only the counter changes, and GlobalReferences() returns to zero when each non-null
  // reference made has been deleted once.
  static jobject NewGlobalRef(JNIEnv* env, jobject object) {
    FakeJvm& jvm = J(env, "NewGlobalRef");
    if (object) ++jvm.globalReferences_;
    return object;
  }

  static void DeleteGlobalRef(JNIEnv* env, jobject object) {
    FakeJvm& jvm = J(env, "DeleteGlobalRef");
    if (object) --jvm.globalReferences_;
  }

  static jobject NewLocalRef(JNIEnv* env, jobject object) { J(env, "NewLocalRef"); return object; }
  static void DeleteLocalRef(JNIEnv* env, jobject) { J(env, "DeleteLocalRef"); }

  // Exceptions.
  static jboolean ExceptionCheck(JNIEnv* env) {
    return J(env, "ExceptionCheck").ExceptionPending() ? JNI_TRUE : JNI_FALSE;
  }

  // An empty name means that nothing is pending, so clearing the string clears the exception.
  static void ExceptionClear(JNIEnv* env) { J(env, "ExceptionClear").pendingException_.clear(); }
  static void ExceptionDescribe(JNIEnv* env) { J(env, "ExceptionDescribe"); }

  static jthrowable ExceptionOccurred(JNIEnv* env) {
    FakeJvm& jvm = J(env, "ExceptionOccurred");
    if (!jvm.ExceptionPending()) return nullptr;
    auto throwable = std::make_unique<Object>();
    throwable->kind = Kind::Throwable;
    // The class is sure to be in the map, because Raise defines it before it sets the pending
    // name. Each call makes a new throwable, so two calls for one exception return different
    // objects. The exception stays pending until ExceptionClear.
    throwable->cls = jvm.classes_[jvm.pendingException_];
    return reinterpret_cast<jthrowable>(jvm.Add(std::move(throwable)));
  }

  static jint ThrowNew(JNIEnv* env, jclass cls, const char*) {
    FakeJvm& jvm = J(env, "ThrowNew");
    Object* c = jvm.ObjectOf(cls);
    // The message is dropped; only the class name is kept, and a null class becomes Throwable.
    jvm.Raise(c ? c->name : "java/lang/Throwable");
    return 0;
  }

  // Members.
  static MemberId* Member(FakeJvm& jvm, std::string name, std::string signature, bool isStatic) {
    // Each lookup adds a new id that lives as long as the FakeJvm, so two ids for one method are
    // different pointers and cannot be compared to tell methods apart.
    jvm.members_.push_back(std::make_unique<MemberId>(MemberId{std::move(name), std::move(signature), isStatic}));
    return jvm.members_.back().get();
  }

  // Shared by the instance and static lookups, which differ in the logged name and the flag. The
  // key is name and signature run together, such as "size()I", exactly as DefineMethod stores it,
  // so a signature that differs by one character raises NoSuchMethodError. Methods must therefore
  // be defined before native code asks for their ids.
  static jmethodID MethodId(JNIEnv* env, jclass cls, const char* name, const char* signature, bool isStatic,
                            const char* call) {
    FakeJvm& jvm = J(env, call);
    Object* c = jvm.ObjectOf(cls);
    const std::string key = std::string(name ? name : "") + (signature ? signature : "");
    if (!c || !c->methods.count(key)) {
      jvm.Raise("java/lang/NoSuchMethodError");
      return nullptr;
    }
    return reinterpret_cast<jmethodID>(Member(jvm, name, signature, isStatic));
  }

  static jmethodID GetMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    return MethodId(env, cls, name, signature, false, "GetMethodID");
  }

  static jmethodID GetStaticMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    return MethodId(env, cls, name, signature, true, "GetStaticMethodID");
  }

  // Fields are not declared on a class, so any name gets an id, even one no object has a value
  // for. The error is raised only for a null class or name. Values are stored by name alone, so
  // the signature does not tell two fields apart.
  static jfieldID GetFieldID(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    FakeJvm& jvm = J(env, "GetFieldID");
    if (!jvm.ObjectOf(cls) || !name) {
      jvm.Raise("java/lang/NoSuchFieldError");
      return nullptr;
    }
    return reinterpret_cast<jfieldID>(Member(jvm, name, signature ? signature : "", false));
  }

  // Method calls: instance calls look the method up in the object's class. Every table
  // slot of a family (plain, V and A; instance and static) comes from one template.
  template <bool Static>
  using Target = std::conditional_t<Static, jclass, jobject>;

  template <typename T, bool Static>
  static T Run(JNIEnv* env, const char* suffix, Target<Static> target, jmethodID id,
               const std::function<std::vector<jvalue>(const std::string&)>& arguments) {
    // Rebuilds the JNI name from the template arguments: T = jint, Static = true and suffix "A"
    // log "CallStaticIntMethodA".
    FakeJvm& jvm = J(env, (std::string(Static ? "CallStatic" : "Call") + TypeName<T>() + "Method" + suffix).c_str());
    auto* member = reinterpret_cast<MemberId*>(id);
    Object* o = jvm.ObjectOf(target);
    // For a static call the target is the class itself; for an instance call it is the object's
    // class. The method is searched there by name and signature, not in the class the id came
    // from.
    Object* cls = Static ? o : (o ? o->cls : nullptr);
    jvalue result{};
    if (member && cls) {
      const auto it = cls->methods.find(member->name + member->signature);
      // The arguments are fetched only once the method is found, as only then is its signature
      // needed. Without a target, an id or a matching method, `result` stays zero and no exception
      // is raised: the caller sees null, 0 or false. The Method may call Raise, which leaves its
      // exception pending when Run returns.
      if (it != cls->methods.end()) result = it->second(jvm, Static ? nullptr : target, arguments(member->signature));
    }
    return As<T>(result);
  }

  template <typename T, bool Static>
  static T CallV(JNIEnv* env, Target<Static> target, jmethodID id, va_list args) {
    va_list copy;
    // The walk is done on a copy because the list belongs to the caller. `End` closes the copy on
    // every way out, including a C++ exception thrown by the Method.
    va_copy(copy, args);
    struct End { va_list& list; ~End() { va_end(list); } } end{copy};
    return Run<T, Static>(env, "V", target, id, [&](const std::string& s) { return ArgsFromList(s, copy); });
  }
  template <typename T, bool Static>
  static T Call(JNIEnv* env, Target<Static> target, jmethodID id, ...) {
    va_list args;
    va_start(args, id);
    // va_end has to run in the function that called va_start, after Run has read the arguments.
    // The destructor does this once the return value is ready.
    struct End { va_list& list; ~End() { va_end(list); } } end{args};
    return Run<T, Static>(env, "", target, id, [&](const std::string& s) { return ArgsFromList(s, args); });
  }
  template <typename T, bool Static>
  static T CallA(JNIEnv* env, Target<Static> target, jmethodID id, const jvalue* args) {
    return Run<T, Static>(env, "A", target, id, [&](const std::string& s) { return ArgsFromArray(s, args); });
  }

  // Fields.
  template <typename T>
  static T GetField(JNIEnv* env, jobject object, jfieldID id) {
    FakeJvm& jvm = J(env, (std::string("Get") + TypeName<T>() + "Field").c_str());
    Object* o = jvm.ObjectOf(object);
    auto* member = reinterpret_cast<MemberId*>(id);
    // A null object, a null id and a field never set all read as zero, without an exception.
    if (!o || !member) return T{};
    const auto it = o->fields.find(member->name);
    return it == o->fields.end() ? T{} : As<T>(it->second);
  }
  template <typename T>
  static void SetField(JNIEnv* env, jobject object, jfieldID id, T value) {
    FakeJvm& jvm = J(env, (std::string("Set") + TypeName<T>() + "Field").c_str());
    Object* o = jvm.ObjectOf(object);
    auto* member = reinterpret_cast<MemberId*>(id);
    // The first write creates the field. Wrap stores the value in the jvalue member that As reads
    // for the same T, so a field must be read with the type it was written with.
    if (o && member) o->fields[member->name] = Wrap<T>(value);
  }

  // Strings.
  static jstring NewString(JNIEnv* env, const jchar* chars, jsize length) {
    FakeJvm& jvm = J(env, "NewString");
    // With null characters the length is ignored and the string is empty.
    return jvm.NewString(std::u16string_view(reinterpret_cast<const char16_t*>(chars), chars ? static_cast<size_t>(length) : 0));
  }

  static jstring NewStringUTF(JNIEnv* env, const char* utf) {
    FakeJvm& jvm = J(env, "NewStringUTF");
    if (!utf) return nullptr;
    // Modified UTF-8 as plain UTF-8: the suite passes texts without NULs or surrogates.
    std::u16string text;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf); *p;) {
      char32_t c = *p++;
      // The lead byte gives the number of continuation bytes, and the mask on the next line keeps
      // its payload bits. For C3 A9, extra is 1, c becomes 0x03, and the loop makes (0x03 << 6) |
      // 0x29 = 0xE9. The loop stops at the first byte that is not a continuation, the final NUL
      // included, so a sequence cut short does not read past the end.
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
      c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
      while (extra-- > 0 && (*p & 0xC0) == 0x80) c = (c << 6) | (*p++ & 0x3F);
      // Code points above 0xFFFF need two UTF-16 units. For 0x1F600 the offset is 0xF600: its
      // upper bits, 0x3D, give 0xD83D, and its lower ten, 0x200, give 0xDE00.
      if (c >= 0x10000) {
        text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        text += static_cast<char16_t>(c);
      }
    }
    return jvm.NewString(text);
  }

  static jsize GetStringLength(JNIEnv* env, jstring string) {
    FakeJvm& jvm = J(env, "GetStringLength");
    Object* o = jvm.ObjectOf(string);
    return o ? static_cast<jsize>(o->text.size()) : 0;
  }

  static const jchar* GetStringChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    FakeJvm& jvm = J(env, "GetStringChars");
    Object* o = jvm.ObjectOf(string);
    if (!o) return nullptr;
    // Native code gets a separate buffer with the terminating zero included. It must come back
    // through ReleaseStringChars, which frees it; until then it counts in OutstandingBuffers().
    auto* copy = new jchar[o->text.size() + 1];
    std::memcpy(copy, o->text.c_str(), (o->text.size() + 1) * sizeof(jchar));
    if (isCopy) *isCopy = JNI_TRUE;
    ++jvm.outstanding_;
    return copy;
  }

  static void ReleaseStringChars(JNIEnv* env, jstring, const jchar* chars) {
    FakeJvm& jvm = J(env, "ReleaseStringChars");
    if (!chars) return;
    delete[] chars;
    --jvm.outstanding_;
  }

  // Arrays.
  static jsize GetArrayLength(JNIEnv* env, jarray array) {
    FakeJvm& jvm = J(env, "GetArrayLength");
    Object* o = jvm.ObjectOf(array);
    if (!o) return 0;
    return static_cast<jsize>(o->kind == Kind::IntArray ? o->ints.size() : o->elements.size());
  }

  static jintArray NewIntArray(JNIEnv* env, jsize length) {
    return J(env, "NewIntArray").NewIntArray(std::vector<jint>(static_cast<size_t>(length < 0 ? 0 : length)));
  }

  static jint* GetIntArrayElements(JNIEnv* env, jintArray array, jboolean* isCopy) {
    FakeJvm& jvm = J(env, "GetIntArrayElements");
    Object* o = jvm.ObjectOf(array);
    if (!o || o->kind != Kind::IntArray) return nullptr;
    // Changes to this copy reach the array only when it is released with a mode that copies back.
    // The extra element is left unset and is never copied back.
    auto* copy = new jint[o->ints.size() + 1];
    std::memcpy(copy, o->ints.data(), o->ints.size() * sizeof(jint));
    if (isCopy) *isCopy = JNI_TRUE;
    ++jvm.outstanding_;
    return copy;
  }

  // Mode 0 copies back and frees, JNI_COMMIT copies back, JNI_ABORT frees.
  static void ReleaseIntArrayElements(JNIEnv* env, jintArray array, jint* elements, jint mode) {
    FakeJvm& jvm = J(env, "ReleaseIntArrayElements");
    Object* o = jvm.ObjectOf(array);
    if (!o || !elements) return;
    if (mode == 0 || mode == JNI_COMMIT) std::memcpy(o->ints.data(), elements, o->ints.size() * sizeof(jint));
    // After JNI_COMMIT the buffer is still in the caller's hands, so it stays allocated and
    // counted until a second release with mode 0 or JNI_ABORT.
    if (mode != JNI_COMMIT) {
      delete[] elements;
      --jvm.outstanding_;
    }
  }

  static void GetIntArrayRegion(JNIEnv* env, jintArray array, jsize start, jsize length, jint* out) {
    FakeJvm& jvm = J(env, "GetIntArrayRegion");
    Object* o = jvm.ObjectOf(array);
    // Both numbers are widened before the addition, so two large jsize values cannot overflow, and
    // the sign checks come first because a negative value would turn huge. With five elements,
    // start 3 and length 2 pass (5 > 5 is false), while length 3 raises (6 > 5). On failure `out`
    // is left untouched. SetIntArrayRegion applies the same test.
    if (!o || start < 0 || length < 0 || static_cast<size_t>(start) + static_cast<size_t>(length) > o->ints.size()) {
      jvm.Raise("java/lang/ArrayIndexOutOfBoundsException");
      return;
    }
    std::memcpy(out, o->ints.data() + start, static_cast<size_t>(length) * sizeof(jint));
  }

  static void SetIntArrayRegion(JNIEnv* env, jintArray array, jsize start, jsize length, const jint* values) {
    FakeJvm& jvm = J(env, "SetIntArrayRegion");
    Object* o = jvm.ObjectOf(array);
    if (!o || start < 0 || length < 0 || static_cast<size_t>(start) + static_cast<size_t>(length) > o->ints.size()) {
      jvm.Raise("java/lang/ArrayIndexOutOfBoundsException");
      return;
    }
    std::memcpy(o->ints.data() + start, values, static_cast<size_t>(length) * sizeof(jint));
  }

  static jobjectArray NewObjectArray(JNIEnv* env, jsize length, jclass cls, jobject initial) {
    FakeJvm& jvm = J(env, "NewObjectArray");
    // A negative length makes an empty array. Every slot starts with the same `initial` handle, so
    // the elements share one object until they are replaced.
    return jvm.NewObjectArray(cls, std::vector<jobject>(static_cast<size_t>(length < 0 ? 0 : length), initial));
  }

  static jobject GetObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index) {
    FakeJvm& jvm = J(env, "GetObjectArrayElement");
    Object* o = jvm.ObjectOf(array);
    if (!o || index < 0 || static_cast<size_t>(index) >= o->elements.size()) {
      jvm.Raise("java/lang/ArrayIndexOutOfBoundsException");
      return nullptr;
    }
    return o->elements[static_cast<size_t>(index)];
  }

  static void SetObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index, jobject value) {
    FakeJvm& jvm = J(env, "SetObjectArrayElement");
    Object* o = jvm.ObjectOf(array);
    if (!o || index < 0 || static_cast<size_t>(index) >= o->elements.size()) {
      jvm.Raise("java/lang/ArrayIndexOutOfBoundsException");
      return;
    }
    o->elements[static_cast<size_t>(index)] = value;
  }

  // Fills the table by field name, so the order here does not matter, and the compiler checks each
  // function against the type of its slot. A new JNI function needs both its implementation above
  // and a line here. Zeroing first is what makes the slots not listed null.
  static JNINativeInterface_ Make() {
    JNINativeInterface_ t;
    std::memset(&t, 0, sizeof t);
    t.GetVersion = GetVersion;
    t.FindClass = FindClass;
    t.GetObjectClass = GetObjectClass;
    t.IsInstanceOf = IsInstanceOf;
    t.IsSameObject = IsSameObject;
    t.NewGlobalRef = NewGlobalRef;
    t.DeleteGlobalRef = DeleteGlobalRef;
    t.NewLocalRef = NewLocalRef;
    t.DeleteLocalRef = DeleteLocalRef;
    t.ExceptionCheck = ExceptionCheck;
    t.ExceptionClear = ExceptionClear;
    t.ExceptionDescribe = ExceptionDescribe;
    t.ExceptionOccurred = ExceptionOccurred;
    t.ThrowNew = ThrowNew;
    t.GetMethodID = GetMethodID;
    t.GetStaticMethodID = GetStaticMethodID;
    t.GetFieldID = GetFieldID;
    // Each template instance fills one slot: the function name gives the argument form (variadic,
    // va_list or array), T the return type, and the flag tells instance from static.
    t.CallObjectMethod = Call<jobject, false>;
    t.CallObjectMethodV = CallV<jobject, false>;
    t.CallObjectMethodA = CallA<jobject, false>;
    t.CallBooleanMethod = Call<jboolean, false>;
    t.CallBooleanMethodV = CallV<jboolean, false>;
    t.CallBooleanMethodA = CallA<jboolean, false>;
    t.CallIntMethod = Call<jint, false>;
    t.CallIntMethodV = CallV<jint, false>;
    t.CallIntMethodA = CallA<jint, false>;
    t.CallLongMethod = Call<jlong, false>;
    t.CallLongMethodV = CallV<jlong, false>;
    t.CallLongMethodA = CallA<jlong, false>;
    t.CallVoidMethod = Call<void, false>;
    t.CallVoidMethodV = CallV<void, false>;
    t.CallVoidMethodA = CallA<void, false>;
    t.CallStaticObjectMethod = Call<jobject, true>;
    t.CallStaticObjectMethodV = CallV<jobject, true>;
    t.CallStaticObjectMethodA = CallA<jobject, true>;
    t.CallStaticBooleanMethod = Call<jboolean, true>;
    t.CallStaticBooleanMethodV = CallV<jboolean, true>;
    t.CallStaticBooleanMethodA = CallA<jboolean, true>;
    t.CallStaticIntMethod = Call<jint, true>;
    t.CallStaticIntMethodV = CallV<jint, true>;
    t.CallStaticIntMethodA = CallA<jint, true>;
    t.CallStaticLongMethod = Call<jlong, true>;
    t.CallStaticLongMethodV = CallV<jlong, true>;
    t.CallStaticLongMethodA = CallA<jlong, true>;
    t.CallStaticVoidMethod = Call<void, true>;
    t.CallStaticVoidMethodV = CallV<void, true>;
    t.CallStaticVoidMethodA = CallA<void, true>;
    t.GetObjectField = GetField<jobject>;
    t.GetBooleanField = GetField<jboolean>;
    t.GetIntField = GetField<jint>;
    t.GetLongField = GetField<jlong>;
    t.SetObjectField = SetField<jobject>;
    t.SetBooleanField = SetField<jboolean>;
    t.SetIntField = SetField<jint>;
    t.SetLongField = SetField<jlong>;
    t.NewString = NewString;
    t.NewStringUTF = NewStringUTF;
    t.GetStringLength = GetStringLength;
    t.GetStringChars = GetStringChars;
    t.ReleaseStringChars = ReleaseStringChars;
    t.GetArrayLength = GetArrayLength;
    t.NewIntArray = NewIntArray;
    t.GetIntArrayElements = GetIntArrayElements;
    t.ReleaseIntArrayElements = ReleaseIntArrayElements;
    t.GetIntArrayRegion = GetIntArrayRegion;
    t.SetIntArrayRegion = SetIntArrayRegion;
    t.NewObjectArray = NewObjectArray;
    t.GetObjectArrayElement = GetObjectArrayElement;
    t.SetObjectArrayElement = SetObjectArrayElement;
    return t;
  }
};

namespace {
// JNI functions receive nothing but the env, so the owner is found through the memory layout: a
// JNIEnv_ is a single table pointer, and EnvHolder puts the owner right behind it, at index 1.
// This holds only for an env obtained from FakeJvm::env().
FakeJvm& Jvm(JNIEnv* env) { return *reinterpret_cast<FakeJvm*>(reinterpret_cast<void**>(env)[1]); }
}  // namespace

FakeJvm::FakeJvm() {
  // One table serves every FakeJvm in the process, as its functions keep no state; what belongs to
  // an instance is reached through holder_.
  static const JNINativeInterface_ table = Table::Make();
  holder_.env.functions = &table;
  holder_.owner = this;
  static_assert(offsetof(EnvHolder, owner) == sizeof(void*), "the owner follows the table pointer");
  // NewString and NewIntArray use the entries for "java/lang/String" and "[I" without checking
  // that they exist, so these two must be defined before any value is made.
  for (const char* name : {"java/lang/String", "java/lang/Object", "[I", "java/lang/NoSuchMethodError",
                           "java/lang/NoClassDefFoundError", "java/lang/NoSuchFieldError",
                           "java/lang/ArrayIndexOutOfBoundsException", "java/lang/Throwable"})
    DefineClass(name);
}

// Defined here, where Object and MemberId are complete types, because destroying the unique_ptrs
// that hold them requires it.
FakeJvm::~FakeJvm() = default;

// The pointer leads into this object, so it is valid only while the FakeJvm lives.
JNIEnv* FakeJvm::env() { return &holder_.env; }

// Takes ownership until the FakeJvm is destroyed; nothing is collected earlier. The Object itself
// does not move when the deque grows, so the returned pointer can serve as a handle, even after
// DeleteLocalRef.
FakeJvm::Object* FakeJvm::Add(std::unique_ptr<Object> object) {
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

// A plain cast without a check: null stays null, and any other handle must have come from this
// FakeJvm.
FakeJvm::Object* FakeJvm::ObjectOf(jobject object) const { return reinterpret_cast<Object*>(object); }

// Defining a name again returns the existing class with its methods, so tests and Raise can call
// this freely, and equal names mean equal handles.
jclass FakeJvm::DefineClass(std::string_view name) {
  if (const auto it = classes_.find(name); it != classes_.end()) return reinterpret_cast<jclass>(it->second);
  auto cls = std::make_unique<Object>();
  cls->kind = Object::Kind::Class;
  cls->name = name;
  Object* added = Add(std::move(cls));
  classes_.emplace(std::string(name), added);
  return reinterpret_cast<jclass>(added);
}

// A second definition with the same name and signature replaces the first, also for ids already
// handed out, since Run looks the method up at call time. The class must not be null.
void FakeJvm::DefineMethod(jclass cls, std::string_view name, std::string_view signature, Method method) {
  ObjectOf(cls)->methods[std::string(name) + std::string(signature)] = std::move(method);
}

jobject FakeJvm::NewInstance(jclass cls) {
  auto object = std::make_unique<Object>();
  object->kind = Object::Kind::Instance;
  object->cls = ObjectOf(cls);
  return reinterpret_cast<jobject>(Add(std::move(object)));
}

jstring FakeJvm::NewString(std::u16string_view text) {
  auto object = std::make_unique<Object>();
  object->kind = Object::Kind::String;
  object->cls = classes_.find(std::string_view("java/lang/String"))->second;
  object->text = text;
  return reinterpret_cast<jstring>(Add(std::move(object)));
}

jintArray FakeJvm::NewIntArray(const std::vector<jint>& values) {
  auto object = std::make_unique<Object>();
  object->kind = Object::Kind::IntArray;
  object->cls = classes_.find(std::string_view("[I"))->second;
  object->ints = values;
  return reinterpret_cast<jintArray>(Add(std::move(object)));
}

jobjectArray FakeJvm::NewObjectArray(jclass elementClass, const std::vector<jobject>& elements) {
  auto object = std::make_unique<Object>();
  object->kind = Object::Kind::ObjectArray;
  // The array class is named after its elements and defined on first use: elements of
  // "java/lang/String" give "[Ljava/lang/String;". The element class must not be null, because its
  // name is read here.
  object->cls = reinterpret_cast<Object*>(DefineClass("[L" + ObjectOf(elementClass)->name + ";"));
  object->elements = elements;
  return reinterpret_cast<jobjectArray>(Add(std::move(object)));
}

// Null or an object of another kind gives an empty text, as an empty Java string does; IsString
// tells these cases apart. The two array readers below treat a wrong kind the same way.
std::u16string FakeJvm::StringValue(jobject string) const {
  const Object* o = ObjectOf(string);
  return o && o->kind == Object::Kind::String ? o->text : std::u16string();
}

std::vector<jint> FakeJvm::IntArrayValue(jobject array) const {
  const Object* o = ObjectOf(array);
  return o && o->kind == Object::Kind::IntArray ? o->ints : std::vector<jint>();
}

std::vector<jobject> FakeJvm::ObjectArrayValue(jobject array) const {
  const Object* o = ObjectOf(array);
  return o && o->kind == Object::Kind::ObjectArray ? o->elements : std::vector<jobject>();
}

bool FakeJvm::IsString(jobject object) const {
  const Object* o = ObjectOf(object);
  return o && o->kind == Object::Kind::String;
}

void FakeJvm::SetField(jobject object, std::string_view name, jvalue value) {
  ObjectOf(object)->fields[std::string(name)] = value;
}

// Unlike the table's GetField, this needs a non-null object. A field never set reads as a zero
// jvalue, and the caller picks the union member that fits the field's type.
jvalue FakeJvm::Field(jobject object, std::string_view name) const {
  const Object* o = ObjectOf(object);
  const auto it = o->fields.find(name);
  return it == o->fields.end() ? jvalue{} : it->second;
}

// Defines the class first so that ExceptionOccurred and FindClass can find it. Only one exception
// is held: a later Raise replaces an earlier one that is still pending.
void FakeJvm::Raise(std::string_view className) {
  DefineClass(className);
  pendingException_ = className;
}

}  // namespace win::jni
