#pragma once
// The handler guard. Qt cannot carry an exception through its event loop, so every handler of a
// library's screens runs inside guarded()/runGuarded(), which hand what they catch to the
// ExceptionSink of the library that owns the screen:
//
//     connect(B_Gerar, &QPushButton::clicked, this, platform::ui::guarded(this, [this] { ... }));

#include "core/error.h"

#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform::ui {

// Where a library's unhandled exceptions go (one per library, owned by it).
class TARVO_PLATFORM_EXPORT ExceptionSink {
public:
    using Handler = std::function<void(const std::exception&)>;

    ExceptionSink() = default;
    ExceptionSink(const ExceptionSink&) = delete;
    ExceptionSink& operator=(const ExceptionSink&) = delete;

    void install(Handler handler);
    void reset();
    bool hasHandler() const { return static_cast<bool>(handler_); }

    // Passes the exception to the installed handler; with none, shows its message through
    // dialogs().error(). An exception that is no std::exception arrives as the platform::Error
    // "Erro desconhecido.". A failing handler has its own message shown the same way; nothing escapes.
    void handle(std::exception_ptr error) noexcept;

private:
    Handler handler_;
};

// The sink for objects with none attached above them.
TARVO_PLATFORM_EXPORT ExceptionSink& defaultExceptionSink();

// The message a user reads: platform::Error's message(), else what().
TARVO_PLATFORM_EXPORT QString messageOf(const std::exception& error);

// Handlers of `window` and of everything below it report to `sink` (nullptr detaches).
TARVO_PLATFORM_EXPORT void attachExceptionSink(QObject* window, ExceptionSink* sink);

// The sink attached to `context` or to its nearest parent, else the default sink.
TARVO_PLATFORM_EXPORT ExceptionSink* exceptionSinkFor(const QObject* context);

// Runs `f`, sending any exception to the sink of `context`.
TARVO_PLATFORM_EXPORT void runGuarded(QObject* context, const std::function<void()>& f);

// A slot for QObject::connect that runs `f` guarded. It passes on the signal's arguments that `f`
// takes (as Qt does, a leading part of them), so `[this] { ... }` fits clicked(bool) and
// `[](int row) { ... }` fits currentRowChanged(int).
template <class F>
struct GuardedSlot {
    QPointer<QObject> context;
    F f;

    template <class... Args>
        requires std::is_invocable_v<F&, Args&&...> || std::is_invocable_v<F&>
    void operator()(Args&&... args) {
        try {
            if constexpr (std::is_invocable_v<F&, Args&&...>)
                f(std::forward<Args>(args)...);
            else
                f();
        } catch (...) {
            exceptionSinkFor(context.data())->handle(std::current_exception());
        }
    }
};

template <class F>
GuardedSlot<F> guarded(QObject* context, F f) {
    return GuardedSlot<F>{QPointer<QObject>(context), std::move(f)};
}

}  // namespace platform::ui
