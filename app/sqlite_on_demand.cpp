// The program loads its table engine (SQLCipher, and OpenSSL under it) at the first table
// operation, not at process start: no table is opened before the start window is up, and
// loading and linking the two libraries was a tenth of the start-up. The functions the store
// calls are defined here and forward to the engine's own, looked up on first use. Only the
// program links this file; the tests and tools link the engine as usual.

#include "app/sqlite_on_demand.h"
#include "platform/error.h"

#include <dlfcn.h>
#include <sqlite3.h>

namespace {

// The engine's library by its soname, as the package's dependency installs it.
constexpr char EngineLibrary[] = "libsqlcipher.so.0";

void* engine() {
    static void* const handle = [] {
        void* h = dlopen(EngineLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!h)
            throw palvexa::Error(QStringLiteral("Cannot load the table engine: %1")
                                     .arg(QString::fromLocal8Bit(dlerror())));
        return h;
    }();
    return handle;
}

template <class F> F resolve(const char* name) {
    void* f = dlsym(engine(), name);
    if (!f)
        throw palvexa::Error(
            QStringLiteral("The table engine %1 lacks %2.")
                .arg(QString::fromLatin1(EngineLibrary), QString::fromLatin1(name)));
    return reinterpret_cast<F>(f);
}

} // namespace

void app::loadTableEngine() noexcept {
    try {
        engine();
    } catch (const palvexa::Error&) {
    }
}

// The declarations of sqlite3.h check every signature below.
#define FORWARD(ret, name, params, args)                                                           \
    extern "C" ret name params {                                                                   \
        static const auto real = resolve<decltype(&name)>(#name);                                  \
        return real args;                                                                          \
    }

FORWARD(int, sqlite3_open_v2, (const char* f, sqlite3** db, int flags, const char* vfs),
        (f, db, flags, vfs))
FORWARD(int, sqlite3_close_v2, (sqlite3 * db), (db))
FORWARD(int, sqlite3_exec,
        (sqlite3 * db, const char* sql, int (*cb)(void*, int, char**, char**), void* arg,
         char** err),
        (db, sql, cb, arg, err))
FORWARD(int, sqlite3_busy_handler, (sqlite3 * db, int (*h)(void*, int), void* arg), (db, h, arg))
FORWARD(int, sqlite3_extended_result_codes, (sqlite3 * db, int on), (db, on))
FORWARD(sqlite3_int64, sqlite3_last_insert_rowid, (sqlite3 * db), (db))
FORWARD(int, sqlite3_errcode, (sqlite3 * db), (db))
FORWARD(const char*, sqlite3_errmsg, (sqlite3 * db), (db))
FORWARD(const char*, sqlite3_errstr, (int code), (code))
FORWARD(void, sqlite3_free, (void* p), (p))
FORWARD(int, sqlite3_prepare_v2,
        (sqlite3 * db, const char* sql, int n, sqlite3_stmt** stmt, const char** tail),
        (db, sql, n, stmt, tail))
FORWARD(int, sqlite3_step, (sqlite3_stmt * s), (s))
FORWARD(int, sqlite3_reset, (sqlite3_stmt * s), (s))
FORWARD(int, sqlite3_finalize, (sqlite3_stmt * s), (s))
FORWARD(int, sqlite3_clear_bindings, (sqlite3_stmt * s), (s))
FORWARD(int, sqlite3_bind_null, (sqlite3_stmt * s, int i), (s, i))
FORWARD(int, sqlite3_bind_int64, (sqlite3_stmt * s, int i, sqlite3_int64 v), (s, i, v))
FORWARD(int, sqlite3_bind_text, (sqlite3_stmt * s, int i, const char* v, int n, void (*d)(void*)),
        (s, i, v, n, d))
FORWARD(int, sqlite3_bind_blob, (sqlite3_stmt * s, int i, const void* v, int n, void (*d)(void*)),
        (s, i, v, n, d))
FORWARD(int, sqlite3_column_type, (sqlite3_stmt * s, int i), (s, i))
FORWARD(int, sqlite3_column_int, (sqlite3_stmt * s, int i), (s, i))
FORWARD(sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt * s, int i), (s, i))
FORWARD(const unsigned char*, sqlite3_column_text, (sqlite3_stmt * s, int i), (s, i))
FORWARD(const void*, sqlite3_column_blob, (sqlite3_stmt * s, int i), (s, i))
FORWARD(int, sqlite3_column_bytes, (sqlite3_stmt * s, int i), (s, i))
