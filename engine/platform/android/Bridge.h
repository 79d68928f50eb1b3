// engine/platform/android/Bridge.h
//
// The Android bridge: classes, objects, method calls, static and instance fields, and
// runnables on the Android UI thread. There is no Android runtime on the desktop, so calls
// go to an in-process model (Model) that behaves like the Android pieces the app talks to
// and records what they were asked (intents, toasts, clipboard, task descriptions).
// A failing call throws JavaException, as a JNI call would raise a Java exception; callers
// catch it at their guarded blocks.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Backend;
}

namespace engine::android {

struct JObject;
using ObjectRef = std::shared_ptr<JObject>;
using Value = std::variant<std::monostate, bool, int, long long, float, std::string, ObjectRef>;

class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An object of the model: its class and its fields.
struct JObject {
    std::string className;
    std::map<std::string, Value, std::less<>> fields;
    std::function<void()> run;   // a java.lang.Runnable's body
};

// A runnable object to hand to Android (for runOnUiThread).
ObjectRef MakeRunnable(std::function<void()> body);

template <typename T> T As(const Value& v, std::string_view what = "value");

class JavaClass {
public:
    explicit JavaClass(std::string name);   // throws when the class does not exist
    Value CallStatic(std::string_view method, std::vector<Value> args = {}) const;
    Value GetStatic(std::string_view field) const;
    template <typename T> T CallStatic(std::string_view method, std::vector<Value> args = {}) const {
        return As<T>(CallStatic(method, std::move(args)), method);
    }
    template <typename T> T GetStatic(std::string_view field) const { return As<T>(GetStatic(field), field); }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

class JavaObject {
public:
    JavaObject(std::string className, std::vector<Value> args);  // constructs; throws on failure
    explicit JavaObject(ObjectRef object);                        // throws on a null object
    Value Call(std::string_view method, std::vector<Value> args = {}) const;
    Value Get(std::string_view field) const;
    template <typename T> T Call(std::string_view method, std::vector<Value> args = {}) const {
        return As<T>(Call(method, std::move(args)), method);
    }
    template <typename T> T Get(std::string_view field) const { return As<T>(Get(field), field); }
    const ObjectRef& Object() const { return object_; }

private:
    ObjectRef object_;
};

// Runs the runnable on the Android UI thread (a real second thread here) and returns at once.
void RunOnUiThread(std::function<void()> runnable);
// Waits until every runnable posted so far has run (for tests and orderly shutdown).
void WaitForUiThread();

// Class names the model knows.
inline constexpr const char* kPlayerClass = "org.nocterra.engine.PlayerActivity";
inline constexpr const char* kPluginClass = "org.nocterra.plugin.KelvaneToolsPlugin";

struct IntentRecord {
    std::string action;
    std::string type;
    std::map<std::string, std::string, std::less<>> extras;   // extra name -> text (a Uri as its text)
};

struct ToastRecord {
    std::string text;
    int duration = 0;   // LENGTH_SHORT 0, LENGTH_LONG 1
    bool onUiThread = false;
};

struct TaskDescriptionRecord {
    std::string label;
    int color = 0;
    bool hasIcon = false;
};

// The in-process model of the Android side, one per engine.
class Model {
public:
    using Method = std::function<Value(JObject* self, const std::vector<Value>& args)>;

    static Model& Current();

    void DefineClass(const std::string& name);
    void RemoveClass(const std::string& name);
    void DefineConstructor(const std::string& cls, Method ctor);      // ctor fills *self
    void DefineMethod(const std::string& cls, const std::string& name, Method method);
    void DefineStaticMethod(const std::string& cls, const std::string& name, Method method);
    void DefineStaticField(const std::string& cls, const std::string& name, Value value);

    // Makes every call to "<class>" or "<class>.<member>" (methods, fields, constructors) fail.
    void Fail(const std::string& classOrMember) { failing_.insert(classOrMember); }
    void StopFailing() { failing_.clear(); }

    // What the device answers and what it was asked.
    std::string pluginDeviceLanguage;         // what the plug-in's GetDeviceLanguage answers
    bool pluginAnswersNull = false;
    bool fileUriExposureAllowed = false;      // the plug-in relaxes this at start-up
    bool autoRotate = true;
    bool portrait = true;
    int sdkLevel = 33;
    std::vector<TaskDescriptionRecord> taskDescriptions;
    std::vector<std::string> clipboard;
    std::vector<std::string> pluginCalls;     // plug-in methods called, in order
    std::vector<IntentRecord> startedActivities;
    // Toasts are shown on the UI thread: read them after WaitForUiThread.
    std::vector<ToastRecord> Toasts() const;
    size_t ToastCount() const;   // without copying them

    Model();
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

private:
    friend class JavaClass;
    friend class JavaObject;
    struct ClassDef {
        Method ctor;
        std::map<std::string, Method, std::less<>> methods, statics;
        std::map<std::string, Value, std::less<>> staticFields;
    };
    const ClassDef& Class(std::string_view name) const;
    void Check(std::string_view cls, std::string_view member = {}) const;
    std::map<std::string, ClassDef, std::less<>> classes_;
    std::set<std::string, std::less<>> failing_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::shared_ptr<Backend> backend_;   // the engine's, woken when a toast is shown from another thread
    mutable std::mutex toastMutex_;
    std::vector<ToastRecord> toasts_;
};

// ---- value conversion ----
template <typename T>
T As(const Value& v, std::string_view what) {
    if constexpr (std::is_same_v<T, void>) {
        return;
    } else {
        if (auto* p = std::get_if<T>(&v)) return *p;
        if constexpr (std::is_same_v<T, ObjectRef>)
            if (std::holds_alternative<std::monostate>(v)) return nullptr;
        throw JavaException("unexpected type of " + std::string(what));
    }
}

} // namespace engine::android
