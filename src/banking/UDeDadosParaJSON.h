// The translation of the boleto service's fields from dataset columns: ordered mapping lists
// and the two conversions (the boleto objects of a titles dataset, the print request of one).
#pragma once

#include <string>
#include <vector>

#include "platform/data/DB.h"

enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
        : NomeColunaDataSet(std::move(ANomeColunaDataSet)), NomeColunaAPI(std::move(ANomeColunaAPI)),
          TipoDoCampoJSON(ATipoDoCampoJSon) {}
    std::string NomeColunaDataSet, NomeColunaAPI;
    TJSONTipoCampo TipoDoCampoJSON;
};

// Key and entry, in list order.
using TMapeamento = std::vector<std::pair<std::string, TDeDadosParaJSON>>;
const TMapeamento& MapeamentoBoletos();
const TMapeamento& MapeamentoImpressao();
const TMapeamento& MapeamentoCedente();
const TMapeamento& MapeamentoConta();
const TMapeamento& MapeamentoConvenio();

// One boleto object per row (the dataset is left at its end), with the message lines of the
// observation text; compact JSON in insertion order, UTF-8 (no "\u" escapes to turn back).
std::string MontaJsonBoletos(TDataSet* Titulos, const TMapeamento& Mapa, TDataSet* Observacao);
std::string MontaJsonImpressao(TDataSet* Titulos, const TMapeamento& Mapa, const std::vector<std::string>& Ids);

// The placeholders of the observation text.
std::string SubstituiNumeroNota(const std::string& Texto, double Titulo);
std::string SubstituiNumeroPedido(const std::string& Texto, double Titulo);
std::string SubstituiCodigoClienteAgente(const std::string& Texto, double Titulo);
std::string SubstituiValorAbatimento(const std::string& Texto, double Valor);
std::string SubstituiValorMulta(const std::string& Texto, double Valor);
std::string SubstituiDiasProtesto(const std::string& Texto, double Dias);
// The eight message lines of an observation text (sentences up to a period, 70 characters).
std::vector<std::string> LinhasMensagem(const std::string& Texto);
