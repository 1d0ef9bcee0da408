// notas_assinadas FOLDER CAS: the demo's regular-regime NF-e under the numbers asked on standard
// input (one a line), each signed again by the supplier's signer, written as FOLDER/nfe-N.xml; the
// path answered on standard output, a line per number. The CA that issued the signer is copied
// into CAS first (for the server's trusted folder) and "pronto" said. Ends at the end of its input.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/support/fakes/DocumentoAssinado.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::fprintf(stderr, "usage: notas_assinadas FOLDER CAS\n");
        return 2;
    }
    const fs::path folder = argv[1], cas = argv[2];
    try {
        fs::create_directories(folder);
        fs::create_directories(cas);
        // (the key is known once the document is made)
        auto nota = [](int numero) {
            std::string chave;
            std::string xml = vs::fakes::NotaDemo(numero, 0, chave);
            return vs::fakes::AssinaDocumento(xml, "NFe" + chave);
        };
        // the first signature makes the signer, under the tests' CA
        nota(1);
        fs::copy_file(fs::path(vs::fakes::ACsConfiaveis()) / "ac-testes.pem", cas / "ac-testes.pem",
                      fs::copy_options::overwrite_existing);
        std::cout << "pronto" << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
            const int numero = std::stoi(line);
            const std::string xml = nota(numero);
            const fs::path f = folder / ("nfe-" + std::to_string(numero) + ".xml");
            std::ofstream(f, std::ios::binary) << xml;
            std::cout << f.string() << std::endl;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "notas_assinadas: %s\n", e.what());
        return 1;
    }
    return 0;
}
