/*
 * Turns a host call into a JNI static call: it parses the signature, checks the arguments against
 * it, finds the method, converts the arguments to jvalues and picks the call by return type. The
 * checks come before any JNI work, because the jvalue array carries no types and a mismatch would
 * be read as the wrong kind. Local references are released by scope, so early returns need no
 * cleanup of their own.
 */
#include "platform/jni/jni_host.h"

#include <memory>

#include "engine/log.h"
#include "platform/jni/jni_helper.h"

namespace platform::jni {
namespace {

constexpr std::string_view kStringType = "Ljava/lang/String;";

// The host calls pass and return only these.
enum class Kind { Void, Boolean, Int, String, Unsupported };

// Reads one type at sig[i] and moves i past it; an unsupported type leaves i where it was. For
// "(Ljava/lang/String;I)V" it is called with i at 1, 19 and 21.
Kind kindAt(std::string_view sig, size_t& i) {
    if (i >= sig.size()) return Kind::Unsupported;
    switch (sig[i]) {
    case 'V': ++i; return Kind::Void;
    case 'Z': ++i; return Kind::Boolean;
    case 'I': ++i; return Kind::Int;
    case 'L':
        if (sig.substr(i, kStringType.size()) == kStringType) {
            i += kStringType.size();
            return Kind::String;
        }
        return Kind::Unsupported;
    default: return Kind::Unsupported;
    }
}

bool fits(Kind kind, const engine::HostValue& value) {
    switch (kind) {
    case Kind::Boolean: return std::holds_alternative<bool>(value);
    case Kind::Int: return std::holds_alternative<int>(value);
    case Kind::String: return std::holds_alternative<std::string>(value);
    default: return false;
    }
}

struct ParsedSignature {
    std::vector<Kind> params;
    Kind result = Kind::Unsupported;
};

bool parse(std::string_view sig, ParsedSignature& out) {
    if (sig.empty() || sig[0] != '(') return false;
    size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        const Kind k = kindAt(sig, i);
        // Void is a valid kind only as a result, so as a parameter it fails the parse.
        if (k == Kind::Unsupported || k == Kind::Void) return false;
        out.params.push_back(k);
    }
    if (i >= sig.size()) return false;
    ++i;
    out.result = kindAt(sig, i);
    // Text left over after the result type fails as well: "()VI" stops with i at 3 of 4.
    return out.result != Kind::Unsupported && i == sig.size();
}

}  // namespace

std::optional<engine::HostValue> JniHost::callStatic(const std::string& method, const std::string& signature,
                                                     const std::vector<engine::HostValue>& args) {
    ParsedSignature sig;
    if (!parse(signature, sig) || sig.params.size() != args.size()) {
        engine::logError("jni: " + method + signature + " cannot take these arguments");
        return std::nullopt;
    }
    for (size_t k = 0; k < args.size(); ++k) {
        if (!fits(sig.params[k], args[k])) {
            engine::logError("jni: " + method + signature + " cannot take these arguments");
            return std::nullopt;
        }
    }

    JNIEnv* env = JniHelper::getEnv();
    if (!env) return std::nullopt;
    StaticMethod target(env, className_.c_str(), method.c_str(), signature.c_str());
    if (!target) return std::nullopt;

    std::vector<jvalue> values(args.size());
    // Held by pointer because a LocalRef can be neither copied nor moved, as a growing vector
    // would need. They must outlive the call below, since values holds only the raw handles.
    std::vector<std::unique_ptr<LocalRef<jstring>>> strings;
    for (size_t k = 0; k < args.size(); ++k) {
        if (const bool* b = std::get_if<bool>(&args[k])) {
            values[k].z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const int* n = std::get_if<int>(&args[k])) {
            values[k].i = *n;
        } else {
            jstring s = JniHelper::newString(env, std::get<std::string>(args[k]));
            // newString has already cleared the exception, and the strings made so far are
            // released with the vector.
            if (!s) return std::nullopt;
            strings.push_back(std::make_unique<LocalRef<jstring>>(env, s));
            values[k].l = s;
        }
    }

    jclass cls = target.classRef();
    jmethodID id = target.id();
    std::optional<engine::HostValue> result;
    switch (sig.result) {
    case Kind::Void:
        env->CallStaticVoidMethodA(cls, id, values.data());
        result = std::monostate{};
        break;
    case Kind::Boolean: result = env->CallStaticBooleanMethodA(cls, id, values.data()) == JNI_TRUE; break;
    case Kind::Int: result = static_cast<int>(env->CallStaticIntMethodA(cls, id, values.data())); break;
    case Kind::String: {
        LocalRef<jstring> s(env, static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values.data())));
        // A throw is noticed before the string is touched, but left pending so that the shared
        // check after the switch logs and clears it.
        if (env->ExceptionCheck()) break;
        result = JniHelper::toUtf8(env, s.get());
        break;
    }
    case Kind::Unsupported: break;
    }
    // The other kinds have stored a result by now even if the method threw; it means nothing then,
    // so nullopt is returned instead.
    if (JniHelper::clearException(env)) {
        engine::logWarning("jni: " + method + " threw in the host");
        return std::nullopt;
    }
    return result;
}

}  // namespace platform::jni
