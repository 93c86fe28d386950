#pragma once
// Data sources of a test process only: an odbcinst.ini and odbc.ini in a folder of the
// process, named by ODBCSYSINI and ODBCINI, written once (the driver manager keeps what
// it read). The driver manager's libraries stay loaded until the process ends, so that
// the leak check can tell their allocations from ours.

#include <QTemporaryDir>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace odbc_test {

// The data source `dsn` on an SQLite file of the process, deleted first: each caller
// starts on an empty store. Returns the file.
inline std::filesystem::path fresh_sqlite_source(const std::string& dsn)
{
    static QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path database = folder / (dsn + ".db");
    if (!std::filesystem::exists(folder / "odbc.ini")) {
        const std::filesystem::path drivers = ODBC_DRIVER_DIR;
        dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
        dlopen((drivers / "libsqlite3odbc.so").c_str(), RTLD_NOW | RTLD_NODELETE);
        std::ofstream(folder / "odbcinst.ini")
            << "[SQLite3]\nDriver=" << (drivers / "libsqlite3odbc.so").string() << "\n";
        std::ofstream(folder / "odbc.ini")
            << "[" << dsn << "]\nDriver=SQLite3\nDatabase=" << database.string() << "\n";
        setenv("ODBCSYSINI", folder.c_str(), 1);
        setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
    }
    std::filesystem::remove(database);
    return database;
}

// The PostgreSQL cluster of tools/scripts/with-throwaway-postgres.sh, when the test runs
// under it: its socket folder, else "".
inline std::string postgres_socket()
{
    const char* s = std::getenv("TARNOK_PG_SOCKET");
    return s ? s : "";
}

// The data source `dsn` on the throw-away cluster, through psqlODBC.
inline void postgres_source(const std::string& dsn)
{
    static QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    if (std::filesystem::exists(folder / "odbc.ini")) return;
    const std::filesystem::path drivers = ODBC_DRIVER_DIR;
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    dlopen((drivers / "psqlodbca.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    dlopen((drivers / "libsqlite3odbc.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    std::ofstream(folder / "odbcinst.ini")
        << "[PostgreSQL ANSI]\nDriver=" << (drivers / "psqlodbca.so").string() << "\n"
        << "[SQLite3]\nDriver=" << (drivers / "libsqlite3odbc.so").string() << "\n";
    std::ofstream(folder / "odbc.ini")
        << "[" << dsn << "]\nDriver=PostgreSQL ANSI\nServername=" << postgres_socket()
        << "\nPort=5432\nDatabase=postgres\nUsername=postgres\n";
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
}

} // namespace odbc_test
