#pragma once
// The NF-e text generator of the company's own invoices (TF_NFe.gerarNFe): the e-document module
// that builds it installs it here; callers that find none report that the NF-e file could not
// be generated.

#include <functional>
#include <string>
#include <vector>

class TComponent;

// Owner, invoice keys, their count, document type, first number (-1: the next one) and the
// issuer function text.
using TGeraNFe = std::function<void(TComponent* Owner, const std::vector<double>& Chaves, int Quantidade, int Tipo,
                                    int PrimeiroNumero, const std::string& Funcao)>;
extern TGeraNFe GeraNFe;
