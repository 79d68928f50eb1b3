#include "engine/platform/android/Bridge.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"

namespace engine::android {

namespace {
ObjectRef NewObject(std::string cls) {
    auto o = std::make_shared<JObject>();
    o->className = std::move(cls);
    return o;
}

// The plug-in answers with an ISO 639-2 code; on the desktop it derives one from the locale.
std::string DeviceLanguageFromLocale(std::string_view locale) {
    if (locale.substr(0, 2) == "hi") return "hin";
    if (locale.substr(0, 2) == "hr") return "hrv";
    return "eng";
}

// A UI thread: runnables run in order on one worker thread.
class UiThread {
public:
    ~UiThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }
    void Post(std::function<void()> f) {
        {
            std::lock_guard lock(mutex_);
            if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
            queue_.push_back(std::move(f));
            ++posted_;
        }
        wake_.notify_all();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return done_ == posted_; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            auto f = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            try {
                f();
            } catch (...) {
                // An exception on the UI thread must not end the app; the runnable is dropped.
            }
            lock.lock();
            ++done_;
            idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    std::thread worker_;
    bool stop_ = false;
    unsigned long long posted_ = 0, done_ = 0;
};
} // namespace

namespace {
// The UI thread reaches the model without going through the engine's service table.
std::atomic<Model*> g_model{nullptr};
} // namespace

Model& Model::Current() {
    if (Model* m = g_model.load()) return *m;
    return Engine::Current().Service<Model>();
}

Model::~Model() { g_model.store(nullptr); }

Model::Model() {
    g_model.store(this);
    if (Engine::Exists()) backend_ = Engine::Current().Config().backend;
    const Backend* backend = backend_.get();
    if (const std::optional<std::string> locale = backend ? backend->MachineLocale() : std::nullopt)
        pluginDeviceLanguage = DeviceLanguageFromLocale(*locale);

    auto activity = NewObject("android.app.Activity");
    DefineClass(kPlayerClass);
    DefineStaticField(kPlayerClass, "currentActivity", activity);

    DefineClass("android.app.Activity");
    DefineMethod("android.app.Activity", "getResources",
                 [](JObject*, const std::vector<Value>&) -> Value { return NewObject("android.content.res.Resources"); });
    DefineMethod("android.app.Activity", "getApplicationInfo", [](JObject*, const std::vector<Value>&) -> Value {
        auto info = NewObject("android.content.pm.ApplicationInfo");
        info->fields["icon"] = 0x7f010001;
        return info;
    });
    DefineMethod("android.app.Activity", "setTaskDescription", [this](JObject*, const std::vector<Value>& a) -> Value {
        auto td = As<ObjectRef>(a.at(0), "task description");
        if (!td || td->className != "android.app.ActivityManager$TaskDescription")
            throw JavaException("setTaskDescription needs a TaskDescription");
        TaskDescriptionRecord r;
        r.label = As<std::string>(td->fields["label"]);
        r.color = As<int>(td->fields["color"]);
        r.hasIcon = As<ObjectRef>(td->fields["icon"]) != nullptr;
        taskDescriptions.push_back(r);
        return {};
    });
    DefineMethod("android.app.Activity", "getSystemService", [](JObject*, const std::vector<Value>& a) -> Value {
        if (As<std::string>(a.at(0), "service name") == "clipboard") return NewObject("android.content.ClipboardManager");
        return std::monostate{};
    });

    DefineClass("android.content.ClipboardManager");
    DefineMethod("android.content.ClipboardManager", "setText", [this](JObject*, const std::vector<Value>& a) -> Value {
        clipboard.push_back(As<std::string>(a.at(0), "text"));
        return {};
    });
    DefineClass("android.content.Context");
    DefineStaticField("android.content.Context", "CLIPBOARD_SERVICE", std::string("clipboard"));

    DefineClass("android.content.res.Resources");
    DefineClass("android.content.pm.ApplicationInfo");
    DefineClass("android.graphics.Bitmap");
    DefineClass("android.graphics.BitmapFactory");
    DefineStaticMethod("android.graphics.BitmapFactory", "decodeResource", [](JObject*, const std::vector<Value>& a) -> Value {
        auto res = As<ObjectRef>(a.at(0), "resources");
        if (!res) throw JavaException("decodeResource without resources");
        As<int>(a.at(1), "resource id");
        return NewObject("android.graphics.Bitmap");
    });
    DefineClass("android.graphics.Color");
    DefineStaticMethod("android.graphics.Color", "argb", [](JObject*, const std::vector<Value>& a) -> Value {
        auto ch = [&](size_t i) { return static_cast<unsigned>(As<int>(a.at(i), "channel")) & 0xFFu; };
        return static_cast<int>((ch(0) << 24) | (ch(1) << 16) | (ch(2) << 8) | ch(3));
    });
    DefineClass("android.app.ActivityManager$TaskDescription");
    DefineConstructor("android.app.ActivityManager$TaskDescription", [](JObject* self, const std::vector<Value>& a) -> Value {
        self->fields["label"] = As<std::string>(a.at(0), "label");
        self->fields["icon"] = As<ObjectRef>(a.at(1), "icon");
        self->fields["color"] = As<int>(a.at(2), "colour");
        return {};
    });
    DefineClass("android.os.Build$VERSION");

    DefineMethod("android.app.Activity", "startActivity", [this](JObject*, const std::vector<Value>& a) -> Value {
        auto intent = As<ObjectRef>(a.at(0), "intent");
        if (!intent || intent->className != "android.content.Intent") throw JavaException("startActivity needs an intent");
        IntentRecord r;
        if (auto* v = std::get_if<std::string>(&intent->fields["action"])) r.action = *v;
        if (auto* v = std::get_if<std::string>(&intent->fields["type"])) r.type = *v;
        for (const auto& [key, value] : intent->fields) {
            if (key.rfind("extra:", 0) != 0) continue;
            if (auto* text = std::get_if<std::string>(&value))
                r.extras[key.substr(6)] = *text;
            else if (auto* obj = std::get_if<ObjectRef>(&value); obj && *obj && (*obj)->className == "android.net.Uri")
                r.extras[key.substr(6)] = As<std::string>((*obj)->fields["text"]);
        }
        startedActivities.push_back(std::move(r));
        return {};
    });
    DefineMethod("android.app.Activity", "runOnUiThread", [](JObject*, const std::vector<Value>& a) -> Value {
        auto runnable = As<ObjectRef>(a.at(0), "runnable");
        if (!runnable || !runnable->run) throw JavaException("runOnUiThread needs a runnable");
        RunOnUiThread(runnable->run);
        return {};
    });
    DefineMethod("android.app.Activity", "getApplicationContext",
                 [](JObject*, const std::vector<Value>&) -> Value { return NewObject("android.content.Context"); });

    DefineClass("android.content.Intent");
    for (const char* field : {"ACTION_SEND", "EXTRA_STREAM", "EXTRA_SUBJECT", "EXTRA_TEXT"})
        DefineStaticField("android.content.Intent", field,
                          std::string(field[0] == 'A' ? "android.intent.action.SEND" : "android.intent.extra.") +
                              (field[0] == 'A' ? "" : std::string(field + 6)));
    DefineMethod("android.content.Intent", "setAction", [](JObject* self, const std::vector<Value>& a) -> Value {
        self->fields["action"] = As<std::string>(a.at(0), "action");
        return {};
    });
    DefineMethod("android.content.Intent", "setType", [](JObject* self, const std::vector<Value>& a) -> Value {
        self->fields["type"] = As<std::string>(a.at(0), "type");
        return {};
    });
    DefineMethod("android.content.Intent", "putExtra", [](JObject* self, const std::vector<Value>& a) -> Value {
        self->fields["extra:" + As<std::string>(a.at(0), "extra name")] = a.at(1);
        return {};
    });
    DefineClass("android.net.Uri");
    DefineStaticMethod("android.net.Uri", "parse", [](JObject*, const std::vector<Value>& a) -> Value {
        auto uri = NewObject("android.net.Uri");
        uri->fields["text"] = As<std::string>(a.at(0), "address");
        return uri;
    });
    DefineClass("java.lang.String");
    DefineConstructor("java.lang.String", [](JObject* self, const std::vector<Value>& a) -> Value {
        self->fields["value"] = As<std::string>(a.at(0), "text");
        return {};
    });
    DefineClass("android.widget.Toast");
    DefineStaticField("android.widget.Toast", "LENGTH_SHORT", 0);
    DefineStaticField("android.widget.Toast", "LENGTH_LONG", 1);
    DefineStaticMethod("android.widget.Toast", "makeText", [](JObject*, const std::vector<Value>& a) -> Value {
        auto context = As<ObjectRef>(a.at(0), "context");
        auto text = As<ObjectRef>(a.at(1), "text");
        if (!context || !text) throw JavaException("makeText needs a context and a text");
        auto toast = NewObject("android.widget.Toast");
        toast->fields["text"] = text->fields["value"];
        toast->fields["duration"] = As<int>(a.at(2), "duration");
        return toast;
    });
    DefineMethod("android.widget.Toast", "show", [this](JObject* self, const std::vector<Value>&) -> Value {
        ToastRecord r{As<std::string>(self->fields["text"]), As<int>(self->fields["duration"]),
                      std::this_thread::get_id() != mainThread_};
        {
            std::lock_guard lock(toastMutex_);
            toasts_.push_back(std::move(r));
        }
        if (backend_) backend_->Wake();   // shown from the UI thread: the frame loop may be asleep
        return {};
    });

    DefineClass(kPluginClass);
    DefineConstructor(kPluginClass, [](JObject* self, const std::vector<Value>& a) -> Value {
        auto act = As<ObjectRef>(a.at(0), "activity");
        if (!act || act->className != "android.app.Activity") throw JavaException("the plug-in needs the activity");
        self->fields["activity"] = act;
        return {};
    });
    auto plugin = [this](const std::string& name, std::function<Value(const std::vector<Value>&)> f) {
        DefineMethod(kPluginClass, name, [this, name, f](JObject*, const std::vector<Value>& a) -> Value {
            pluginCalls.push_back(name);
            return f(a);
        });
    };
    plugin("GetDeviceLanguage", [this](const std::vector<Value>&) -> Value {
        if (pluginAnswersNull) return std::monostate{};
        return pluginDeviceLanguage;
    });
    plugin("DisableDeathOnFileUriExposure", [this](const std::vector<Value>&) -> Value {
        fileUriExposureAllowed = true;
        return true;
    });
    plugin("IsAutoRotateEnabled", [this](const std::vector<Value>&) -> Value { return autoRotate; });
    plugin("IsCurrentlyPortrait", [this](const std::vector<Value>&) -> Value { return portrait; });
    plugin("IsCurrentlyLandscape", [this](const std::vector<Value>&) -> Value { return !portrait; });
    plugin("Vibrate", [](const std::vector<Value>& a) -> Value {
        As<long long>(a.at(0), "milliseconds");
        return {};
    });
}

std::vector<ToastRecord> Model::Toasts() const {
    std::lock_guard lock(toastMutex_);
    return toasts_;
}

size_t Model::ToastCount() const {
    std::lock_guard lock(toastMutex_);
    return toasts_.size();
}

ObjectRef MakeRunnable(std::function<void()> body) {
    auto o = NewObject("java.lang.Runnable");
    o->run = std::move(body);
    return o;
}

void Model::DefineClass(const std::string& name) { classes_.try_emplace(name); }
void Model::RemoveClass(const std::string& name) { classes_.erase(name); }
void Model::DefineConstructor(const std::string& cls, Method ctor) { classes_[cls].ctor = std::move(ctor); }
void Model::DefineMethod(const std::string& cls, const std::string& name, Method m) {
    classes_[cls].methods[name] = std::move(m);
}
void Model::DefineStaticMethod(const std::string& cls, const std::string& name, Method m) {
    classes_[cls].statics[name] = std::move(m);
}
void Model::DefineStaticField(const std::string& cls, const std::string& name, Value v) {
    classes_[cls].staticFields[name] = std::move(v);
}

const Model::ClassDef& Model::Class(std::string_view name) const {
    auto it = classes_.find(name);
    if (it == classes_.end()) throw JavaException("java.lang.ClassNotFoundException: " + std::string(name));
    return it->second;
}

void Model::Check(std::string_view cls, std::string_view member) const {
    if (failing_.count(cls)) throw JavaException("call to " + std::string(cls) + " failed");
    if (!member.empty() && failing_.count(std::string(cls) + "." + std::string(member)))
        throw JavaException("call to " + std::string(cls) + "." + std::string(member) + " failed");
}

JavaClass::JavaClass(std::string name) : name_(std::move(name)) {
    auto& m = Model::Current();
    m.Check(name_);
    m.Class(name_);
}

Value JavaClass::CallStatic(std::string_view method, std::vector<Value> args) const {
    auto& m = Model::Current();
    m.Check(name_, method);
    const auto& def = m.Class(name_);
    auto it = def.statics.find(method);
    if (it == def.statics.end() || !it->second)
        throw JavaException("java.lang.NoSuchMethodError: " + name_ + "." + std::string(method));
    return it->second(nullptr, args);
}

Value JavaClass::GetStatic(std::string_view field) const {
    auto& m = Model::Current();
    m.Check(name_, field);
    if (name_ == "android.os.Build$VERSION" && field == "SDK_INT") return m.sdkLevel;
    const auto& def = m.Class(name_);
    auto it = def.staticFields.find(field);
    if (it == def.staticFields.end())
        throw JavaException("java.lang.NoSuchFieldError: " + name_ + "." + std::string(field));
    return it->second;
}

JavaObject::JavaObject(std::string className, std::vector<Value> args) {
    auto& m = Model::Current();
    m.Check(className, "<init>");
    const auto& def = m.Class(className);
    object_ = NewObject(className);
    if (def.ctor) def.ctor(object_.get(), args);
}

JavaObject::JavaObject(ObjectRef object) : object_(std::move(object)) {
    if (!object_) throw JavaException("java.lang.NullPointerException");
}

Value JavaObject::Call(std::string_view method, std::vector<Value> args) const {
    auto& m = Model::Current();
    m.Check(object_->className, method);
    const auto& def = m.Class(object_->className);
    auto it = def.methods.find(method);
    if (it == def.methods.end())
        throw JavaException("java.lang.NoSuchMethodError: " + object_->className + "." + std::string(method));
    return it->second(object_.get(), args);
}

Value JavaObject::Get(std::string_view field) const {
    auto& m = Model::Current();
    m.Check(object_->className, field);
    auto it = object_->fields.find(field);
    if (it == object_->fields.end())
        throw JavaException("java.lang.NoSuchFieldError: " + object_->className + "." + std::string(field));
    return it->second;
}

namespace {
struct UiThreadService {
    UiThread thread;
};
} // namespace

void RunOnUiThread(std::function<void()> runnable) {
    Engine::Current().Service<UiThreadService>().thread.Post(std::move(runnable));
}

void WaitForUiThread() { Engine::Current().Service<UiThreadService>().thread.WaitIdle(); }

} // namespace engine::android
