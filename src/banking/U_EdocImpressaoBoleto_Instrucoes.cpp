// The issuing form's instruction texts: the bank's or account's observation with its
// placeholders filled from the title, the fixed sentences of the billing methods, and the eight
// lines stored with the boleto.
#include <cmath>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/core/U_KODRU.h"

namespace {

// A bare number: no grouping, no decimals for a whole value.
std::string Numero(double v) { return FloatToStr(v); }

std::string Troca(const std::string& Texto, const std::string& De, const std::string& Para) {
    return ReplaceStr(Texto, De, Para);
}

// At most 70 characters (not bytes).
std::string Corta70(const std::string& s) {
    // Counting in UTF-32 keeps an accented letter whole: "ATÉ" is three characters but four bytes,
    // and a cut by bytes could split the É.
    std::u32string u = Utf8ToUtf32(s);
    return u.size() > 70 ? Utf32ToUtf8(u.substr(0, 70)) : s;
}

}  // namespace

// Returns eight entries whatever the text. Each sentence, up to and including its period, is one
// line, so "Multa de 2%. Juros de 1%." gives two lines and six empty ones. Text after the last
// period and sentences past the eighth are left out.
std::vector<std::string> LinhasObservacaoBoleto(const std::string& Observacao) {
    std::string texto;
    for (char c : Observacao)
        if (c != '\r' && c != '\n') texto += c;
    std::vector<std::string> linhas;
    for (int i = 0; i < 8; ++i) {
        std::size_t p = texto.find('.');
        // With no period left, the remaining lines are filled with empty strings, so callers can
        // index all eight without a check.
        if (p == std::string::npos) {
            linhas.emplace_back();
            continue;
        }
        // p + 1 keeps the period on its line, and Trim removes the space that followed the period
        // before it.
        linhas.push_back(Corta70(Trim(texto.substr(0, p + 1))));
        texto.erase(0, p + 1);
    }
    return linhas;
}

// Replaces the placeholders with data of the current title row. With PadraoVariaveis 1, the rebate
// and the protest days become whole sentences, or vanish when they don't apply; with another
// value, the bare number goes in and the stored text supplies the words.
std::string TF_eDocImpressaoBoleto::SubstituiVariaveisObservacao(const std::string& Texto, int OpcaoValor,
                                                                 int PadraoVariaveis) {
    std::string t = Texto;
    const Variant seq = F("SEQUENCIAL_TITULO_RECEBER")->Value();
    // Each step stands alone: one that fails leaves the text as it was for the next.
    auto passo = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const EAbort&) {
            // EAbort is itself an Exception, so it must be caught first and passed on. Otherwise
            // the handler below would swallow a cancellation.
            throw;
        } catch (const Exception&) {
        }
    };
    // Runs a query that must have a :SEQ parameter and gives its first column as a bare number. No
    // row or a null gives an empty string, so the placeholder disappears from the text.
    auto primeiro = [&](const std::string& sql) {
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        q.SQL.SetText(sql);
        q.ParamByName("SEQ")->SetValue(seq);
        q.Open();
        return q.IsEmpty() || q.Fields[0]->IsNull() ? std::string() : Numero(q.Fields[0]->AsFloat());
    };
    passo([&] {
        // Testing for the placeholder first saves a trip to the database for the texts that don't
        // use it.
        if (t.find("<numero nota>") == std::string::npos) return;
        t = Troca(t, "<numero nota>",
                  primeiro("SELECT N.NOTA_SAIDA FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, KODRU_MAT.NOTA_SAIDA N "
                           "WHERE R.SEQUENCIAL_TITULO_RECEBER = :SEQ AND N.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA"));
    });
    passo([&] {
        if (t.find("<numero pedido>") == std::string::npos) return;
        t = Troca(t, "<numero pedido>",
                  primeiro("SELECT P.NUMERO_PEDIDO FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, KODRU_VEN.PEDIDO P "
                           "WHERE R.SEQUENCIAL_TITULO_RECEBER = :SEQ AND P.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO"));
    });
    passo([&] {
        // Either of the two placeholders is enough to look up both codes; replacing the one that
        // is absent changes nothing.
        if (t.find("<codigo cliente>") == std::string::npos && t.find("<codigo agente>") == std::string::npos) return;
        const std::string sql = "SELECT %s FROM KODRU_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ";
        std::string cli = primeiro(ReplaceStr(sql, "%s", "CODIGO_CLIENTE"));
        std::string age = primeiro(ReplaceStr(sql, "%s", "CODIGO_REPRESENTANTE"));
        t = Troca(Troca(t, "<codigo cliente>", cli), "<codigo agente>", age);
    });
    passo([&] {
        if (t.find("<valor abatimento>") == std::string::npos) return;
        const double ab = N("DESCONTO_ABATIMENTO");
        std::string v;
        // The sentence is written only for a positive rebate and value option 0. In other cases
        // the placeholder is replaced by nothing.
        if (PadraoVariaveis == 1)
            v = ab > 0 && OpcaoValor == 0 ? " Conceder Abatimento de R$" + FormatFloat(",0.00", ab) + " sobre o Valor do Título" : "";
        else
            v = FormatFloat(",0.00", ab);
        t = Troca(t, "<valor abatimento>", v);
        // Tells PreencheTitulo that the text has already dealt with the rebate, so it leaves
        // T.DescontoAbatimento at 0. It is set even when the sentence came out empty.
        ObservacaoValorAbatimento = true;
    });
    passo([&] { t = Troca(t, "<valor_multa>", FormatFloat("####0.00", N("VALOR_MULTA"))); });
    passo([&] {
        if (t.find("<dias protesto>") == std::string::npos) return;
        const double d = N("DIAS_PROTESTO");
        // For 5 days, standard 1 gives "Sujeito a Protesto após 5 dias do Vencimento" and the
        // others give "5". For 0 days they give an empty text and "0".
        std::string v = PadraoVariaveis == 1 ? (d > 0 ? "Sujeito a Protesto após " + Numero(d) + " dias do Vencimento" : "")
                                             : Numero(d);
        t = Troca(t, "<dias protesto>", v);
    });
    passo([&] {
        t = Troca(t, "<valor multa>", FormatFloat("####0.00", N("VALOR_MULTA")));
        // <multa> and <percentual multa> are two names for the same MULTA column, while <valor
        // multa> takes VALOR_MULTA.
        t = Troca(t, "<multa>", FormatFloat("####0.00", N("MULTA")));
        t = Troca(t, "<percentual multa>", FormatFloat("####0.00", N("MULTA")));
    });
    passo([&] {
        t = Troca(t, "<valor mora diaria>", FormatFloat("####0.00", N("MORA_DIARIA")));
        t = Troca(t, "<percentual mora diaria>", FormatFloat("####0.00", N("PERCENTUAL_MORA_DIARIA")));
    });
    passo([&] {
        t = Troca(t, "<valor desconto>", FormatFloat("####0.00", N("VALOR_DESCONTO")));
        t = Troca(t, "<percentual desconto>", FormatFloat("####0.00", N("DESCONTO")));
    });
    passo([&] {
        if (t.find("<data desconto>") == std::string::npos) return;
        // A title without a discount date loses the placeholder instead of showing a zero date.
        t = Troca(t, "<data desconto>", F("DATA_DESCONTO")->IsNull() ? "" : FormatDateTime("dd/mm/yyyy", F("DATA_DESCONTO")->AsDateTime()));
    });
    passo([&] {
        if (t.find("<data protesto>") == std::string::npos) return;
        std::string v;
        // The column is read as text and parsed before being formatted. If it does not parse, the
        // exception ends this step and the placeholder stays in the text.
        if (!Nulo("DATA_PROTESTO")) v = FormatDateTime("dd/mm/yyyy", StrToDate(S("DATA_PROTESTO")));
        t = Troca(t, "<data protesto>", v);
    });
    return t;
}

// Returns the observation with its placeholders filled, and hands out the raw text and the
// variable standard through the optional pointers. It leaves Q_Observacao_Banco open on purpose of
// its caller: MontaInstrucoes reads it again to learn whether an observation exists.
std::string TF_eDocImpressaoBoleto::ObservacaoTitulo(int OpcaoValor, std::string* Bruta, int* PadraoVariaveis) {
    // A correspondent bank, when the title has one, decides whose observation is used.
    const Variant banco = Nulo("BANCO_CORRESPONDENTE") ? F("CODIGO_BANCO")->Value() : F("BANCO_CORRESPONDENTE")->Value();
    Q_Observacao_Banco->Close();
    Q_Observacao_Banco->ParamByName("BANCO")->SetValue(banco);
    Q_Observacao_Banco->ParamByName("SEQUENCIAL_CONTA_CORRENTE")->SetValue(F("SEQ_CONTA_CORRENTE_DEFAULT")->Value());
    Q_Observacao_Banco->Open();
    // The outputs are reset before the early return, so a title without an observation does not
    // report the values of the one before.
    if (Bruta) Bruta->clear();
    if (PadraoVariaveis) *PadraoVariaveis = 0;
    if (Q_Observacao_Banco->IsEmpty() || Q_Observacao_Banco->FieldByName("OBSERVACAO_BOLETO")->IsNull()) return "";
    const std::string bruta = Q_Observacao_Banco->FieldByName("OBSERVACAO_BOLETO")->AsString();
    const int padrao = Q_Observacao_Banco->FieldByName("GERAR_OBS_PADRAO_VARIAVEIS")->AsInteger();
    if (Bruta) *Bruta = bruta;
    if (PadraoVariaveis) *PadraoVariaveis = padrao;
    return SubstituiVariaveisObservacao(bruta, OpcaoValor, padrao);
}

// Builds the instruction list and the document kind of one title. It also resets and sets
// ObservacaoAtual, which LinhasInstrucao reads, and ObservacaoValorAbatimento, which
// PreencheTitulo reads afterwards, so it must run before both uses.
void TF_eDocImpressaoBoleto::MontaInstrucoes(TBoletoTitulo& T, int OpcaoValor, bool Direta) {
    T.Instrucoes.clear();
    T.GeraObsevacaoPadraoVariaveis = 0;
    ObservacaoValorAbatimento = false;
    ObservacaoAtual.clear();
    const std::string correspondente = S("BANCO_CORRESPONDENTE");
    std::string bruta;
    int padrao = 0;
    const std::string obs = ObservacaoTitulo(OpcaoValor, &bruta, &padrao);
    // Tests the stored column and not the resulting text: an observation whose placeholders all
    // came out empty still counts as one.
    const bool temObs = !Q_Observacao_Banco->IsEmpty() && !Q_Observacao_Banco->FieldByName("OBSERVACAO_BOLETO")->IsNull();
    if (temObs) {
        if (correspondente != "320") T.Instrucoes.push_back("  ");
        T.GeraObsevacaoPadraoVariaveis = padrao;
        T.Instrucoes.push_back(obs);
        ObservacaoAtual = obs;
        V_ObservacaoBoleto = bruta;
    }
    const std::string especie = Trim(S("ESPECIE_BOLETO"));
    // Anything other than DM or DMI counts as a receipt. The METODO_E and METODO_H branches below
    // may replace this with edFatura.
    T.EspecieDocumento = especie == "DM" ? edDuplicataMercantil : especie == "DMI" ? edDuplicataMercantialIndicacao : edRecibo;
    const std::string banco = S("CODIGO_BANCO");
    const double valor = N("VALOR");
    if (Metodo_Faturamento == "METODO_B" && N("EMPRESA_LOCAL") == 1) {
        if (!Direta) {
            T.Instrucoes.push_back("  ");
            // The limit is strict: a title of exactly 300 gets 20 days, and one of 300.01 gets 05.
            T.Instrucoes.push_back(valor > 300 ? "PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO"
                                               : "PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO");
        }
        T.Instrucoes.push_back("  ");
        T.Instrucoes.push_back("C.N.P.J./CEDENTE - " + Q_DadosCedente->FieldByName("CGC")->AsString());
        T.Instrucoes.push_back("  ");
        // These two blanks take the place of the blank and the observation pushed above. Outside
        // the direct print, and with a correspondent other than 320, the client line is then the
        // eighth entry with or without an observation.
        if (!temObs) {
            T.Instrucoes.push_back("  ");
            T.Instrucoes.push_back("  ");
        }
        T.Instrucoes.push_back("(" + S("CODIGO_CLIENTE_REPRESENTANTE") + ") (NF: " +
                               (Nulo("NOTA_SAIDA") ? "" : Numero(N("NOTA_SAIDA"))) + ")");
    } else if (Metodo_Faturamento == "METODO_E" && !temObs) {
        if (banco == "453") {
            T.EspecieDocumento = edFatura;
            // Option 2 leaves out the fine, as its own closing sentence says the value already
            // includes interest and fines.
            if (OpcaoValor != 2) T.Instrucoes.push_back("Apos o vencimento cobrar " + S("MULTA") + "%");
            T.Instrucoes.push_back("Sujeito a protesto apos 05 dias do vencimento");
        } else if (correspondente != "320") {
            T.EspecieDocumento = edFatura;
            // Bank 1 gets the document kind but no fixed sentences; a title with correspondent 320
            // gets neither.
            if (banco != "1") {
                if (OpcaoValor != 2) T.Instrucoes.push_back("Apos o vencimento cobrar " + S("MULTA") + "%");
                T.Instrucoes.push_back("***Ordem de pagamento nao quita o boleto***");
                T.Instrucoes.push_back("Sujeito a protesto apos 03 dias do vencimento");
            }
        }
    } else if (Metodo_Faturamento == "METODO_H" && banco == "107") {
        T.EspecieDocumento = edFatura;
        if (OpcaoValor != 2)
            T.Instrucoes.push_back("Após o vencimento cobrar R$" + FormatFloat(",0.00", valor * N("MULTA")) +
                                   " diários, referentes a mora.");
        T.Instrucoes.push_back("Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto.");
    }
    if (OpcaoValor == 2 && !Direta) {
        T.Instrucoes.push_back("ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.");
        T.Instrucoes.push_back("VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.");
    }
}

// A non-blank observation replaces the whole list, so the fixed sentences are stored only for
// titles without one. ObservacaoAtual belongs to the last title that went through MontaInstrucoes,
// so T must be that same title.
std::vector<std::string> TF_eDocImpressaoBoleto::LinhasInstrucao(const TBoletoTitulo& T) const {
    if (!Trim(ObservacaoAtual).empty()) return LinhasObservacaoBoleto(ObservacaoAtual);
    std::vector<std::string> l;
    // Keeps the result at eight entries of at most 70 characters: a shorter list is padded with
    // empty strings and later entries are left out.
    for (std::size_t i = 0; i < 8; ++i) l.push_back(i < T.Instrucoes.size() ? Corta70(T.Instrucoes[i]) : "");
    return l;
}
