#pragma once

#include <QLoggingCategory>
#include <QString>

#include <optional>
#include <utility>

// What one operation on the system came to: success, or an error with a
// message and, where the system gave one, the tool's exit status or the
// D-Bus error name. Every platform call that can fail answers with this, so
// a caller can tell a refusal from a success and say why.
class Result {
public:
    // Success.
    Result() = default;

    static Result failure(QString message, std::optional<int> exitStatus = std::nullopt, QString errorName = {})
    {
        Result result;
        result.failed_ = true;
        result.message_ = std::move(message);
        result.exitStatus_ = exitStatus;
        result.errorName_ = std::move(errorName);
        return result;
    }

    // The same failure told for the window, in the interface's language.
    // message() stays what logs and the command line say, in English.
    Result withNote(QString note) const
    {
        Result result = *this;
        result.note_ = std::move(note);
        return result;
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    const QString& message() const { return message_; }
    // What the window shows: the note, or the message where there is none.
    const QString& note() const { return note_.isEmpty() ? message_ : note_; }
    std::optional<int> exitStatus() const { return exitStatus_; }
    const QString& errorName() const { return errorName_; }

    // One line for a log or a tool tip: the message and what the system said.
    QString describe() const
    {
        if (ok())
            return QStringLiteral("ok");
        QString text = message_;
        if (exitStatus_)
            text += QStringLiteral(" (exit status %1)").arg(*exitStatus_);
        if (!errorName_.isEmpty())
            text += QStringLiteral(" (%1)").arg(errorName_);
        return text;
    }

    // Logs a failure at warning level in the caller's category; passes the
    // result on so a call can be wrapped where it is returned.
    const Result& warnIfFailed(const QLoggingCategory& category, const char* what) const
    {
        if (!ok())
            qCWarning(category, "%s: %s", what, qUtf8Printable(describe()));
        return *this;
    }

private:
    bool failed_ = false;
    QString message_;
    QString note_;
    std::optional<int> exitStatus_;
    QString errorName_;
};

// A result that carries a value on success.
template <class T>
class ResultOf : public Result {
public:
    ResultOf(T value) : value_(std::move(value)) {}
    ResultOf(Result failure) : Result(std::move(failure)) {}

    // The value; the default-constructed one after a failure.
    const T& value() const { return value_; }
    T& value() { return value_; }
    T valueOr(T fallback) const { return ok() ? value_ : std::move(fallback); }

private:
    T value_{};
};
