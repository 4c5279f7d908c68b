#pragma once
// The baselines' side: a database file through the engine's C API alone, where every statement must
// succeed, or the benchmark stops with the engine's message.

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace bench {

class MotorSqlite {
public:
    // The file's date columns carry the bridge's conversion triggers; a value already in the storage
    // form never reaches them, so a stand-in that returns its argument is enough here.
    explicit MotorSqlite(const std::string& arquivo) {
        if (sqlite3_open(arquivo.c_str(), &db_) != SQLITE_OK)
            falha("open");
        sqlite3_create_function_v2(
            db_, "ora_implicit_date", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_value(ctx, argv[0]); }, nullptr,
            nullptr, nullptr);
    }
    ~MotorSqlite() { sqlite3_close(db_); }
    MotorSqlite(const MotorSqlite&) = delete;
    MotorSqlite& operator=(const MotorSqlite&) = delete;

    sqlite3* db() const { return db_; }

    void exec(const char* sql) {
        char* erro = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
            const std::string texto = erro ? erro : "";
            sqlite3_free(erro);
            throw std::runtime_error(std::string(sql) + ": " + texto);
        }
    }

    // A prepared statement, finalized with its owner.
    class Comando {
    public:
        Comando(MotorSqlite& motor, const char* sql) : motor_(motor), sql_(sql) {
            if (sqlite3_prepare_v2(motor.db_, sql, -1, &stmt_, nullptr) != SQLITE_OK)
                motor.falha(sql);
        }
        ~Comando() { sqlite3_finalize(stmt_); }
        Comando(const Comando&) = delete;
        Comando& operator=(const Comando&) = delete;

        sqlite3_stmt* stmt() const { return stmt_; }
        // Binds `valores` from ?1 on and runs the statement to its end; gives the rows it read.
        std::int64_t passo(std::initializer_list<std::int64_t> valores = {}) {
            sqlite3_reset(stmt_);
            int i = 1;
            for (const std::int64_t v : valores)
                sqlite3_bind_int64(stmt_, i++, v);
            std::int64_t linhas = 0;
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW)
                ++linhas;
            if (rc != SQLITE_DONE)
                motor_.falha(sql_);
            return linhas;
        }
        // The next row, false at the end; throws on an error.
        bool linha() {
            const int rc = sqlite3_step(stmt_);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                motor_.falha(sql_);
            return rc == SQLITE_ROW;
        }

    private:
        MotorSqlite& motor_;
        const char* sql_;
        sqlite3_stmt* stmt_ = nullptr;
    };

    // The first column of the first row of `sql`, as a whole number.
    std::int64_t inteiro(const char* sql) {
        Comando c(*this, sql);
        return c.linha() ? sqlite3_column_int64(c.stmt(), 0) : 0;
    }

private:
    [[noreturn]] void falha(const char* sql) { throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db_)); }
    sqlite3* db_ = nullptr;
};

}  // namespace bench
