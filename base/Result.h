#pragma once

#include <QString>

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

namespace tw {

// The project's one result type, for every layer.

// What went wrong, in terms a caller can act on; `message` is the text to show.
enum class ErrorCode {
    Engine,        // any other engine failure; message is the engine's text
    NoFolder,      // the database folder does not exist
    NoDatabase,    // the folder exists but holds no database file
    NotADatabase,  // the file is not one of our databases (or is damaged)
    MissingTable,  // a table the caller needs is not in the database
    ReadOnly,      // the database file (or its folder) cannot be written
    DuplicateKey,  // a unique index refused the record
    NoSuchField,
    BadValue,  // a field refused the value written to it (type or range)
    NoSuchIndex,
    NoCurrentRecord,
    WrongState,    // e.g. post() without edit() or append()
    Aborted,       // the user stopped a long operation
    LaterVersion,  // tables made by a later version, and no one to agree to open them
    Io,            // a file operation on the database folder failed
    BadFile,       // a file to read is not of the kind expected (empty, not GEDCOM)
};

struct Error {
    ErrorCode code = ErrorCode::Engine;
    QString message;
    QString table;  // the table concerned, when there is one
};

// A value or an Error. Never throws; asks are checked by assertion.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_data(std::move(value))
    {}
    Result(Error error)
        : m_data(std::move(error))
    {}

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() &
    {
        assert(ok());
        return std::get<0>(m_data);
    }
    const T& value() const&
    {
        assert(ok());
        return std::get<0>(m_data);
    }
    T&& value() &&
    {
        assert(ok());
        return std::get<0>(std::move(m_data));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }

    const Error& error() const
    {
        assert(!ok());
        return std::get<1>(m_data);
    }
    const QString& message() const { return error().message; }

private:
    std::variant<T, Error> m_data;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
    {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const
    {
        assert(!ok());
        return *m_error;
    }
    const QString& message() const { return error().message; }

private:
    std::optional<Error> m_error;
};

using Status = Result<void>;

inline Error makeError(ErrorCode code, QString message, QString table = {})
{
    return Error{code, std::move(message), std::move(table)};
}

}  // namespace tw
