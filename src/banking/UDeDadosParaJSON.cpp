#include "src/banking/UDeDadosParaJSON.h"

#include <nlohmann/json.hpp>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/banking/BoletoTexto.h"
#include "src/banking/FMXUtils.h"

using json = nlohmann::ordered_json;

namespace {

TMapeamento Lista(std::initializer_list<std::tuple<const char*, const char*, TJSONTipoCampo>> itens, bool chaveApi = false) {
    TMapeamento m;
    for (auto& [api, coluna, tipo] : itens)
        m.emplace_back(chaveApi ? api : coluna, TDeDadosParaJSON(coluna, api, tipo));
    return m;
}

std::string SemAAgudo(std::string s) {
    for (size_t p = s.find("Á"); p != std::string::npos; p = s.find("Á", p + 1)) s.replace(p, 2, "A");
    return s;
}

bool Verdadeiro(TField* f) {
    if (f->DataType() == ftBoolean) return f->AsBoolean();
    std::string t = f->AsString();
    return !t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y' || t == "1");
}

bool Inteira(TField* f) {
    auto t = f->DataType();
    return t == ftInteger || t == ftSmallint || t == ftWord || t == ftLargeint;
}
bool Real(TField* f) {
    auto t = f->DataType();
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd;
}

// The value of one entry for the current row; false leaves the field out.
bool Valor(TDataSet* d, const TDeDadosParaJSON& e, bool impressao, json& v) {
    TField* f = e.NomeColunaDataSet.empty() ? nullptr : d->FindField(e.NomeColunaDataSet);
    if (!f) {
        switch (e.TipoDoCampoJSON) {
            case tpString: v = ""; return true;
            case tpBoolean: v = false; return true;
            case tpDate:
            case tpDateTime: v = nullptr; return true;
            case tpNumeric:
            case tpInteger: v = 0; return true;
            case tpMoney:
                if (impressao) return false;
                v = 0;
                return true;
        }
        return false;
    }
    switch (e.TipoDoCampoJSON) {
        case tpString:
            v = impressao ? f->AsString() : SemAAgudo(f->AsString());
            return true;
        case tpNumeric:
            if (Inteira(f)) v = f->AsInteger();
            else if (Real(f)) {
                if (impressao) v = f->AsFloat();
                else v = f->AsString();
            } else return false;
            return true;
        case tpInteger: v = f->AsInteger(); return true;
        case tpBoolean: v = Verdadeiro(f); return true;
        case tpDate:
            if (Trim(f->AsString()).empty()) v = nullptr;
            else v = FormatDateTime("dd-mm-yyyy", f->AsDateTime());
            return true;
        case tpDateTime:
            if (Trim(f->AsString()).empty()) v = nullptr;
            else v = FormatDateTime(impressao ? "dd-mm-yyyy\"T\"hh:nn:ss:zzz" : "dd-mm-yyyy\"T\"hh:nn:ss.zzz", f->AsDateTime());
            return true;
        case tpMoney:
            if (impressao || !Real(f)) return false;
            v = FormatFloat("#,##0.00", StrToFloat(f->AsString()));
            return true;
    }
    return false;
}

std::string Troca(const std::string& texto, const std::string& de, const std::string& para) {
    std::string r = texto;
    for (size_t p = r.find(de); p != std::string::npos; p = r.find(de, p + para.size())) r.replace(p, de.size(), para);
    return r;
}

// The first row's first column of a look-up by title, or fails.
Variant Busca(const std::string& sql, double titulo) {
    TQuery q(nullptr);
    q.DatabaseName = "Data_Base";
    q.SQL.SetText(sql);
    q.ParamByName("T")->SetValue(Variant(titulo));
    q.Open();
    return q.IsEmpty() ? Variant::Null() : q.Fields[0]->Value();
}

}  // namespace

const TMapeamento& MapeamentoBoletos() {
    static const TMapeamento m = Lista({
        {"TituloLocalPagamento", "LOCAL_PAGAMENTO", tpString},
        {"CedenteContaNumero", "CONTA_CORRENTE_DEFAULT", tpString},
        {"CedenteContaNumeroDV", "DIGITO_CONTA_CORRENTE_DEFAULT", tpString},
        {"CedenteConvenioNumero", "ID_ESPECIE_COBRANCA", tpString},
        {"CedenteContaCodigoBanco", "CODIGO_BANCO", tpString},
        {"SacadoCPFCNPJ", "CNPJ_CLIENTE", tpString},
        {"SacadoEmail", "EMAIL_FINANCEIRO", tpString},
        {"SacadoEnderecoNumero", "ENDERECO_NUMERO_PLUGBOLETO", tpString},
        {"SacadoEnderecoBairro", "BAIRRO", tpString},
        {"SacadoEnderecoCep", "CEP", tpString},
        {"SacadoEnderecoCidade", "CIDADE", tpString},
        {"SacadoEnderecoComplemento", "COMPLEMENTO_CEDENTE", tpString},
        {"SacadoEnderecoLogradouro", "ENDERECO", tpString},
        {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
        {"SacadoEnderecoUf", "UF", tpString},
        {"SacadoNome", "NOME_CLIENTE", tpString},
        {"SacadoTelefone", "SacadoTelefone", tpString},
        {"SacadoCelular", "SacadoCelular", tpString},
        {"TituloDataEmissao", "DATA_EMISSAO", tpString},
        {"TituloDataVencimento", "DATA_VENCIMENTO", tpString},
        {"TituloNossoNumero", "NUMERO_TITULO_BANCO", tpString},
        {"TituloNumeroDocumento", "NUMERO_TITULO", tpString},
        {"TituloValor", "VALOR", tpMoney},
        {"TituloAceite", "ACEITE_COBRANCA", tpString},
        {"TituloDocEspecie", "TituloDocEspecie", tpString},
        {"TituloCodDesconto", "", tpString},
        {"TituloDataDesconto", "DATA_DESCONTO", tpString},
        {"TituloValorDescontoTaxa", "DESCONTO", tpString},
        {"TituloCodDesconto2", "", tpString},
        {"TituloDataDesconto2", "", tpString},
        {"TituloValorDescontoTaxa2", "", tpString},
        {"TituloCodigoJuros", "", tpString},
        {"TituloDataJuros", "", tpString},
        {"TituloValorJuros", "", tpString},
        {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
        {"TituloDataMulta", "TituloDataMulta", tpString},
        {"TituloValorMultaTaxa", "MULTA", tpString},
        {"titulocodprotesto", "CODIGO_PROTESTO", tpString},
        {"TituloPrazoProtesto", "DIAS_PROTESTO", tpString},
        {"TituloCodBaixaDevolucao", "", tpString},
        {"TituloPrazoBaixa", "", tpString},
        {"TituloSacadorAvalista", "", tpString},
        {"TituloSacadorAvalistaEndereco", "", tpString},
        {"TituloSacadorAvalistaCidade", "", tpString},
        {"TituloSacadorAvalistaCEP", "", tpString},
        {"TituloSacadorAvalistaUF", "", tpString},
        {"TituloInscricaoSacadorAvalista", "", tpString},
        {"TituloEmissaoBoleto", "", tpString},
        {"TituloCategoria", "", tpString},
        {"TituloPostagemBoleto", "", tpString},
        {"TituloCodEmissaoBloqueto", "", tpString},
        {"TituloOutrosAcrescimos", "", tpString},
        {"TituloInformacoesAdicionais", "", tpString},
        {"TituloInstrucoes", "", tpString},
        {"TituloParcela", "", tpString},
        {"TituloVariacaoCarteira", "", tpString},
        {"TituloCodigoReferencia", "", tpString},
        {"TituloTipoCobranca", "", tpString},
        {"hibrido", "hibrido", tpBoolean},
    });
    return m;
}

const TMapeamento& MapeamentoImpressao() {
    static const TMapeamento m = Lista({{"TipoImpressao", "TIPO_IMPRESSAO_PLUGBOLETO", tpInteger}});
    return m;
}
const TMapeamento& MapeamentoCedente() {
    static const TMapeamento m = [] {
        TMapeamento r;
        for (const char* n : {"CedenteRazaoSocial", "CedenteNomeFantasia", "CedenteCPFCNPJ", "CedenteEnderecoLogradouro",
                              "CedenteEnderecoNumero", "CedenteEnderecoComplemento", "CedenteEnderecoBairro",
                              "CedenteEnderecoCEP", "CedenteEnderecoCidadeIBGE", "CedenteTelefone", "CedenteEmail"})
            r.emplace_back(n, TDeDadosParaJSON("", "", tpString));
        return r;
    }();
    return m;
}
const TMapeamento& MapeamentoConta() {
    static const TMapeamento m = [] {
        TMapeamento r;
        for (const char* n : {"ContaCodigoBanco", "ContaAgencia", "ContaAgenciaDV", "ContaNumero", "ContaNumeroDV", "ContaTipo",
                              "ContaCodigoBeneficiario", "ContaCodigoEmpresa"})
            r.emplace_back(n, TDeDadosParaJSON("", "", tpString));
        for (const char* n : {"ContaValidacaoAtiva", "ContaImpressaoAtualizada"}) r.emplace_back(n, TDeDadosParaJSON("", "", tpBoolean));
        return r;
    }();
    return m;
}
const TMapeamento& MapeamentoConvenio() {
    static const TMapeamento m = [] {
        TMapeamento r;
        const std::pair<const char*, TJSONTipoCampo> itens[] = {
            {"ConvenioNumero", tpString},        {"ConvenioDescricao", tpString},     {"ConvenioCarteira", tpString},
            {"ConvenioEspecie", tpString},       {"ConvenioPadraoCNAB", tpString},    {"ConvenioReiniciarDiariamente", tpBoolean},
            {"ConvenioNumeroRemessa", tpString}, {"ConvenioUtilizaVan", tpBoolean},   {"Conta", tpInteger},
            {"ConvenioDensidaDeRemessa", tpInteger}, {"ConvenioApiId", tpString},     {"ConvenioApiKey", tpString},
            {"ConvenioApiSecret", tpString},     {"ConvenioEstacao", tpString},       {"ConvenioNossoNumeroBanco", tpBoolean}};
        for (auto& [n, t] : itens) r.emplace_back(n, TDeDadosParaJSON("", "", t));
        return r;
    }();
    return m;
}

std::string SubstituiNumeroNota(const std::string& Texto, double Titulo) {
    if (Texto.find("<numero nota>") == std::string::npos) return Texto;
    try {
        Variant v = Busca("SELECT N.NOTA_SAIDA FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, KODRU_MAT.NOTA_SAIDA N "
                          "WHERE N.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA AND R.SEQUENCIAL_TITULO_RECEBER = :T",
                          Titulo);
        return Troca(Texto, "<numero nota>", v.IsNull() ? "" : v.AsString());
    } catch (const Exception&) {
        return Texto;
    }
}
std::string SubstituiNumeroPedido(const std::string& Texto, double Titulo) {
    if (Texto.find("<numero pedido>") == std::string::npos) return Texto;
    try {
        Variant v = Busca("SELECT P.NUMERO_PEDIDO FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, KODRU_VEN.PEDIDO P "
                          "WHERE P.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO AND R.SEQUENCIAL_TITULO_RECEBER = :T",
                          Titulo);
        return Troca(Texto, "<numero pedido>", v.IsNull() ? "" : v.AsString());
    } catch (const Exception&) {
        return Texto;
    }
}
std::string SubstituiCodigoClienteAgente(const std::string& Texto, double Titulo) {
    if (Texto.find("<codigo cliente>") == std::string::npos && Texto.find("<codigo agente>") == std::string::npos) return Texto;
    try {
        Variant c = Busca("SELECT CODIGO_CLIENTE FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T", Titulo);
        Variant a = Busca("SELECT CODIGO_REPRESENTANTE FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T", Titulo);
        return Troca(Troca(Texto, "<codigo cliente>", c.IsNull() ? "" : c.AsString()), "<codigo agente>",
                     a.IsNull() ? "" : a.AsString());
    } catch (const Exception&) {
        return Texto;
    }
}
std::string SubstituiValorAbatimento(const std::string& Texto, double Valor) {
    return Troca(Texto, "<valor abatimento>",
                 Valor > 0 ? " Conceder Abatimento de R$" + FormatFloat(",0.00", Valor) + " sobre o Valor do Título" : "");
}
std::string SubstituiValorMulta(const std::string& Texto, double Valor) {
    return Troca(Texto, "<valor_multa>", FormatFloat("####0.00", Valor));
}
std::string SubstituiDiasProtesto(const std::string& Texto, double Dias) {
    return Troca(Texto, "<dias protesto>", Dias > 0 ? "Sujeito a Protesto após " + FloatToStr(Dias) + " dias do Vencimento" : "");
}

std::vector<std::string> LinhasMensagem(const std::string& Entrada) {
    std::string t;
    for (char c : Entrada)
        if (c != '\r' && c != '\n') t += c;
    std::vector<std::string> linhas;
    for (int n = 0; n < 8; ++n) {
        size_t p = t.find('.');
        if (p == std::string::npos) {
            linhas.emplace_back();
            continue;
        }
        std::u32string l = vs::banking::DecodeUtf8(Trim(t.substr(0, p + 1)));
        if (l.size() > 70) l.resize(70);
        linhas.push_back(TFMXUtils::RemoveAcento(vs::banking::EncodeUtf8(l)));
        t.erase(0, p + 1);
    }
    return linhas;
}

std::string MontaJsonBoletos(TDataSet* Titulos, const TMapeamento& Mapa, TDataSet* Observacao) {
    json arr = json::array();
    for (Titulos->First(); !Titulos->Eof(); Titulos->Next()) {
        json o = json::object();
        for (const auto& [chave, e] : Mapa) {
            json v;
            if (Valor(Titulos, e, false, v)) o[e.NomeColunaAPI] = v;
        }
        double titulo = Titulos->FieldByName("SEQUENCIAL_TITULO_RECEBER")->AsFloat();
        double abatimento = Titulos->FieldByName("DESCONTO_ABATIMENTO")->AsFloat();
        double multa = Titulos->FieldByName("VALOR_MULTA")->AsFloat();
        double dias = Titulos->FieldByName("DIAS_PROTESTO")->AsFloat();
        std::string obs;
        if (Observacao) {
            Observacao->Close();
            Observacao->Open();
            obs = Observacao->FieldByName("OBSERVACAO_BOLETO")->AsString();
        }
        obs = SubstituiDiasProtesto(
            SubstituiValorMulta(SubstituiValorAbatimento(SubstituiCodigoClienteAgente(
                                                             SubstituiNumeroPedido(SubstituiNumeroNota(obs, titulo), titulo), titulo),
                                                         abatimento),
                                multa),
            dias);
        if (!Trim(obs).empty()) {
            auto linhas = LinhasMensagem(obs);
            for (int i = 0; i < 8; ++i)
                if (!linhas[static_cast<size_t>(i)].empty())
                    o["TituloMensagem0" + std::to_string(i + 1)] = linhas[static_cast<size_t>(i)];
        }
        arr.push_back(o);
    }
    return arr.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string MontaJsonImpressao(TDataSet* Titulos, const TMapeamento& Mapa, const std::vector<std::string>& Ids) {
    json o = json::object();
    for (const auto& [chave, e] : Mapa) {
        json v;
        if (Valor(Titulos, e, true, v)) o[e.NomeColunaAPI] = v;
    }
    o["Boletos"] = Ids;
    return o.dump(-1, ' ', false, json::error_handler_t::replace);
}
