/*
 * Routes exceptions caught in screen handlers to a sink found through the object tree.
 * runGuarded() catches, exceptionSinkFor() climbs from the context object to the nearest attached
 * sink, and handle() calls its handler or shows the message. If that fails too, the message is
 * shown plainly and, as a last step, logged.
 */
#include "ui/handler_guard.h"

#include "ui/dialogs.h"

#include <QLoggingCategory>
#include <QVariant>

namespace platform::ui {

namespace {

Q_LOGGING_CATEGORY(lcGuard, "tarvo.ui.guard")

constexpr char kSinkProperty[] = "_tarvo_exception_sink";

// Last resort: the message box itself failed.
void showPlain(const QString& message) noexcept {
    try {
        dialogs().error(message);
    } catch (...) {
        qCCritical(lcGuard, "could not show an error: %s", qUtf8Printable(message));
    }
}

}  // namespace

QString messageOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

void ExceptionSink::install(Handler handler) { handler_ = std::move(handler); }

void ExceptionSink::reset() { handler_ = nullptr; }

void ExceptionSink::handle(std::exception_ptr error) noexcept {
    if (!error)
        return;
    // Calling a copy keeps the function object alive even if the handler replaces or clears
    // handler_.
    const Handler handler = handler_;  // it may reset the sink while it runs
    const auto deliver = [&handler](const std::exception& e) {
        if (handler)
            handler(e);
        else
            dialogs().error(messageOf(e));
    };
    // The inner try sorts the exception by type, and the outer one catches whatever deliver()
    // throws. Abort ends silently, reaching neither the handler nor a message box.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const Abort&) {
        } catch (const std::exception& e) {
            deliver(e);
        } catch (...) {
            deliver(Error(QStringLiteral("Erro desconhecido.")));
        }
    } catch (const std::exception& e) {
        showPlain(messageOf(e));
    } catch (...) {
        showPlain(QStringLiteral("Erro desconhecido."));
    }
}

ExceptionSink& defaultExceptionSink() {
    static ExceptionSink sink;
    return sink;
}

void attachExceptionSink(QObject* window, ExceptionSink* sink) {
    if (!window)
        return;
    // The address is stored as a number and the sink is not owned, so it must outlive the
    // attachment. An invalid QVariant removes the property, and lookups then continue with the
    // parents.
    window->setProperty(kSinkProperty,
                        sink ? QVariant::fromValue(reinterpret_cast<quintptr>(sink)) : QVariant());
}

ExceptionSink* exceptionSinkFor(const QObject* context) {
    // A null context skips the loop and gets the default sink, which also serves a GuardedSlot
    // whose object is gone.
    for (const QObject* o = context; o; o = o->parent()) {
        const QVariant value = o->property(kSinkProperty);
        if (value.isValid())
            return reinterpret_cast<ExceptionSink*>(value.value<quintptr>());
    }
    return &defaultExceptionSink();
}

void runGuarded(QObject* context, const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        // The tree is searched only after `f` has thrown, so `context` must still exist then or be
        // null.
        exceptionSinkFor(context)->handle(std::current_exception());
    }
}

}  // namespace platform::ui
