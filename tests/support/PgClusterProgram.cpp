// vs_pg_cluster: the private PostgreSQL cluster (PgCluster.h) for test programs that are not C++
// (the browser tests). It starts the cluster with the company's login VELMORRA (a superuser with
// a password made for the run), prints one line of JSON with the cluster's socket folder, the
// server module's copy the server reads, and the login's password; then for each line read from
// its standard input it makes a new database and prints its name. It ends, and the cluster with
// it, when its standard input closes.
//
//   vs_pg_cluster MODULE
#include <cstdio>
#include <iostream>
#include <random>
#include <string>

#include "tests/support/PgCluster.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vs_pg_cluster MODULE\n");
        return 2;
    }
    try {
        auto& pg = vs::test::PgCluster::Instance();
        std::random_device rd;
        std::string password = "Vs-";
        for (int i = 0; i < 20; ++i) password += "0123456789abcdef"[rd() & 15];
        pg.Exec("postgres", "CREATE ROLE \"VELMORRA\" LOGIN SUPERUSER PASSWORD '" + password + "'");
        const std::string module = pg.ServerReadable(argv[1]);
        std::printf("{\"folder\": \"%s\", \"module\": \"%s\", \"password\": \"%s\"}\n", pg.Folder().c_str(), module.c_str(),
                    password.c_str());
        std::fflush(stdout);
        for (std::string line; std::getline(std::cin, line);) {
            std::printf("%s\n", pg.CreateDatabase().c_str());
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vs_pg_cluster: %s\n", e.what());
        return 1;
    }
    return 0;
}
