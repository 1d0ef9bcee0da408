#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"

#include <cmath>

#include "platform/print/Extenso.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"

TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento = nullptr;

namespace vs::payables {

std::string DataPorExtenso(TDateTime Data) {
    Word a, m, d;
    DecodeDate(Data, a, m, d);
    return std::to_string(d) + " de " + NomeMes(m) + " de " + std::to_string(a);
}

std::vector<std::string> LinhasRecibo(char Layout, const TEmpresaRecibo& e, const TRecibo& r, const std::string& Via,
                                      const std::string& DataExtenso) {
    const std::string valor = FormatFloat("#,##0.00", r.ValorPago);
    const std::string extenso = "(" + vs::print::ValorPorExtenso(r.ValorPago) + ")";
    std::vector<std::string> l;
    if (Layout == 'A') {
        l = {"R E C I B O",
             "Recebemos de " + AnsiUpperCase(e.Nome),
             "A Importância de : " + vs::print::ValorPorExtenso(r.ValorPago),
             "Referente a: " + r.Titulos,
             "BANCO " + r.Banco + "  AGENCIA " + r.Agencia + "  C/ CORRENTE " + r.Conta,
             "VALOR ..................... R$ " + FormatFloat("#,##0.00", r.Valor),
             "ACRÉSCIMOS.......... R$ " + FormatFloat("#,##0.00", r.Acrescimos),
             "DESCONTOS........... R$ " + FormatFloat("#,##0.00", r.Descontos),
             "LÍQUIDO................... R$ " + valor,
             r.Fornecedor,
             "CNPJ/CPF: " + r.Documento + "  FONE: " + r.Fone,
             AnsiUpperCase(e.Cidade) + ", " + DataExtenso};
        return l;
    }
    if (!Via.empty()) l.push_back(Via);
    l.push_back(e.Nome);
    l.push_back(e.Endereco + " - " + e.Cidade);
    l.push_back("CNPJ: " + e.Documento + "  Inscr. Est.: " + e.Inscricao + "  Fone/Fax: " + e.Fone);
    if (Layout == 'F')
        l.push_back("DECLARO, para os devidos fins de direito, ter recebido da empresa " + e.Nome + " CNPJ " + e.Documento +
                    " Inscr. Est. " + e.Inscricao);
    else
        l.push_back("DECLARO, para os devidos fins de direito, ter recebido da firma " + e.Nome);
    l.push_back("a importância líquida de R$ " + valor + " " + extenso);
    if (Layout == 'C' || Layout == 'D') {
        if (!r.Frase.empty()) l.push_back(r.Frase);
    } else {
        l.push_back("referente ao pagamento do(s):");
    }
    l.push_back("Título(s): " + r.Titulos);
    if (Layout == 'F') l.push_back("Data de Emissão: " + r.Emissoes);
    else l.push_back("Emissão(ões): " + r.Emissoes);
    if (Layout == 'E') l.push_back("Vencimento(s): " + r.Vencimentos);
    if (Layout == 'C' || Layout == 'D' || Layout == 'F') {
        l.push_back(Layout == 'F' ? "Através das formas de Pagamento:" : "Através das formas de pagamento:");
        size_t limite = Layout == 'C' ? 4 : r.Formas.size();
        for (size_t i = 0; i < r.Formas.size() && i < limite; ++i) l.push_back("  " + r.Formas[i]);
    }
    if (Layout == 'F' || Layout == 'C') l.push_back(std::string(Layout == 'F' ? "Observação: " : "Observações: ") + r.Observacao);
    if (Layout == 'F' && !r.Liquidado)
        l.push_back("Por ser verdade, firmo o presente recibo. ");
    else
        l.push_back("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada mais tendo a receber. ");
    l.push_back(e.Cidade + ", " + DataExtenso);
    l.push_back("Nome: " + r.Fornecedor);
    l.push_back("CPF/CNPJ: " + r.Documento);
    l.push_back("Endereço: " + r.Endereco);
    l.push_back("Cidade: " + r.Cidade);
    l.push_back("Assinatura: ______________________________");
    return l;
}

}  // namespace vs::payables

using namespace vs::payables;

namespace {

std::unique_ptr<TQuery, TComponentFree> Abre(const std::string& sql, const vs::data::Params& p) {
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    for (const auto& x : p) q->ParamByName(x.name)->SetValue(x.value);
    q->Open();
    return q;
}

const char* const kSelecionados = "T.SEQUENCIAL_TITULO_PAGAR IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 0)";

}  // namespace

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_Titulo_Pagar_DataPagamento");
    SetCaption("Informe a data");
    data_pagamento = NovoComponente<TEdit>(this, this, "data_pagamento");
    ppReport1 = NovoRelatorio("ppReport1");
    ppReport2 = NovoRelatorio("ppReport2");
    ppReport3 = NovoRelatorio("ppReport3");
    ppReport4 = NovoRelatorio("ppReport4");
    ppReport5 = NovoRelatorio("ppReport5");
    ppRLayout_F = NovoRelatorio("ppRLayout_F");
    if (!F_Titulo_Pagar_DataPagamento) F_Titulo_Pagar_DataPagamento = this;
}

TF_Titulo_Pagar_DataPagamento::~TF_Titulo_Pagar_DataPagamento() {
    if (F_Titulo_Pagar_DataPagamento == this) F_Titulo_Pagar_DataPagamento = nullptr;
}

TBandReport* TF_Titulo_Pagar_DataPagamento::NovoRelatorio(const std::string& Nome) {
    auto* r = NovoComponente<TBandReport>(this, nullptr, Nome);
    auto* banda = NovoComponente<TReportBand>(this, nullptr, Nome + "_Detalhe");
    banda->SetBandType(rbDetail);
    banda->SetParent(r);
    banda->SetForceNewPage(true);
    const int kLinhas = 40;
    banda->SetHeight(kLinhas * 22);
    for (int i = 0; i < kLinhas; ++i) {
        auto* l = NovoComponente<TReportLabel>(this, nullptr, Nome + "_L" + std::to_string(i));
        l->SetParent(banda);
        l->SetTop(i * 22);
        l->SetLeft(0);
        l->SetAutoSize(true);
    }
    r->SetPrintIfEmpty(false);
    r->OnNeedData = [this](TBandReport*, bool& mais) { mais = pagina_ < paginas_.size(); };
    banda->BeforePrint = [this, banda](TReportBand*, bool& imprime) {
        const auto& linhas = paginas_[pagina_++];
        int i = 0;
        for (int c = 0; c < banda->ControlCount(); ++c) {
            auto* l = dynamic_cast<TReportLabel*>(banda->Controls(c));
            if (!l) continue;
            l->SetCaption(static_cast<size_t>(i) < linhas.size() ? linhas[static_cast<size_t>(i)] : "");
            l->SetVisible(static_cast<size_t>(i) < linhas.size());
            ++i;
        }
        imprime = true;
    };
    return r;
}

void TF_Titulo_Pagar_DataPagamento::B_OKClick(TObject*) {
    TDateTime d;
    if (!TryStrToDate(Trim(data_pagamento->Text()), d)) {
        MessageDlg("Informe uma data válida !", mtError, {mbOK});
        Foca(data_pagamento);
        return;
    }
    SetModalResult(mrOk);
}

void TF_Titulo_Pagar_DataPagamento::ImprimeRecibos(const std::vector<double>& Chaves, double ChaveAtual, double Empresa,
                                                   const std::string& NumeroAtual) {
    if (Chaves.empty()) return;
    LimpaClausulaIn(0);
    for (double c : Chaves) InsereClausulaIn(0, Variant(c));
    std::string layout = VarToStr(ValorConfiguracao("IMPRIME_RECIBO_PAGAR"));
    char l = layout == "LAYOUT_B" ? 'B' : layout == "LAYOUT_F" ? 'F' : layout == "LAYOUT_E" ? 'E' : layout == "LAYOUT_C" ? 'C'
             : layout == "LAYOUT_D" ? 'D' : 'A';
    TBandReport* relatorio = l == 'B' ? ppReport1 : l == 'F' ? ppRLayout_F : l == 'E' ? ppReport5 : l == 'C' ? ppReport2
                             : l == 'D' ? ppReport3 : ppReport4;
    // The company block.
    TEmpresaRecibo emp;
    {
        auto e = Abre("SELECT RAZAO_SOCIAL, ENDERECO || ', ' || NUMERO, CIDADE || ' - ' || UF, CGC, INSCRICAO_ESTADUAL, FONE"
                      " FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E",
                      {{"E", Variant(Empresa)}});
        if (!e->IsEmpty()) emp = TEmpresaRecibo{e->Fields[0]->AsString(), e->Fields[1]->AsString(), e->Fields[2]->AsString(),
                                  e->Fields[3]->AsString(), e->Fields[4]->AsString(), e->Fields[5]->AsString()};
    }
    Variant data = Variant::Null();
    if (l == 'C' || l == 'D') {
        auto u = Abre("SELECT MAX(P.DATA_PAGAMENTO) FROM KODRU_FIN.PAGAMENTO_TITULO P, KODRU_FIN.TIPO_BAIXA B WHERE"
                      " P.SEQUENCIAL_TITULO_PAGAR = :K AND B.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA AND B.PAGAR = 1"
                      " AND B.TIPO IN ('B','C','D')",
                      {{"K", Variant(ChaveAtual)}});
        if (u->IsEmpty() || u->Fields[0]->IsNull()) {
            MessageDlg("Não existe Pagamento nesta data!", mtWarning, {mbOK});
            return;
        }
        data_pagamento->SetText(FormatDateTime("dd/mm/yyyy", u->Fields[0]->AsFloat()));
        if (ShowModal() != mrOk) return;
        TDateTime d = StrToDate(Trim(data_pagamento->Text()));
        if (d >= EncodeDate(1970, 1, 1) && d <= DateOf(Now()) + 3650) data = Variant(DateOf(d));
    }
    const std::string dataExtenso = DataPorExtenso(data.IsNullOrEmpty() ? DateOf(Now()) : data.AsDateTime());
    // One receipt per supplier (or customer) and liquidation state.
    std::string filtroData = data.IsNullOrEmpty()
                                 ? ""
                                 : " AND EXISTS (SELECT 1 FROM KODRU_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR ="
                                   " T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA_PAGAMENTO) = :DATA)";
    vs::data::Params pd;
    if (!data.IsNullOrEmpty()) pd.push_back({"DATA", data});
    std::vector<TRecibo> recibos;
    std::vector<double> fornecedores;
    if (l == 'A') {
        auto q = Abre(std::string("SELECT T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, F.RAZAO_SOCIAL, F.CGC, F.FONE, F.CODIGO_BANCO,"
                                  " F.CODIGO_AGENCIA || '-' || F.DIGITO_AGENCIA, F.CONTA_CORRENTE_FORNECEDOR || '-' || F.DIGITO_CONTA_CORRENTE,"
                                  " NVL(T.VALOR,0), KODRU_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR),"
                                  " NVL(T.ABATIMENTO,0) + NVL(T.DESCONTO,0), NVL(T.MULTA,0) + NVL(T.VALOR_JUROS,0), T.DATA_VENCIMENTO"
                                  " FROM KODRU_FIN.TITULO_PAGAR T LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
                                  " WHERE ") + kSelecionados + " ORDER BY T.NUMERO_TITULO",
                      {});
        for (q->First(); !q->Eof(); q->Next()) {
            TRecibo r;
            r.Titulos = q->Fields[1]->AsString();
            r.Fornecedor = q->Fields[2]->AsString();
            r.Documento = q->Fields[3]->AsString();
            r.Fone = q->Fields[4]->AsString();
            r.Banco = q->Fields[5]->AsString();
            r.Agencia = q->Fields[6]->AsString();
            r.Conta = q->Fields[7]->AsString();
            r.Valor = q->Fields[8]->AsFloat();
            r.ValorPago = q->Fields[9]->AsFloat() > 0 ? q->Fields[9]->AsFloat() : r.Valor;
            r.Descontos = q->Fields[10]->AsFloat();
            r.Acrescimos = q->Fields[11]->AsFloat();
            recibos.push_back(r);
        }
    } else {
        auto q = Abre(std::string("SELECT NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) CODIGO, MAX(F.RAZAO_SOCIAL), MAX(F.ENDERECO || ', ' ||"
                                  " F.NUMERO), MAX(F.CIDADE || ' - ' || F.UF), MAX(F.CGC), MAX(F.FONE), DECODE(MAX(T.DATA_BAIXA), NULL, 0, 1),"
                                  " SUM(T.VALOR) FROM KODRU_FIN.TITULO_PAGAR T LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR ="
                                  " T.CODIGO_FORNECEDOR WHERE ") +
                          kSelecionados + " AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS)" +
                          filtroData + " GROUP BY NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) ORDER BY 2",
                      pd);
        for (q->First(); !q->Eof(); q->Next()) {
            TRecibo r;
            double f = q->Fields[0]->AsFloat();
            r.Fornecedor = q->Fields[1]->AsString();
            r.Endereco = q->Fields[2]->AsString();
            r.Cidade = q->Fields[3]->AsString();
            r.Documento = q->Fields[4]->AsString();
            r.Fone = q->Fields[5]->AsString();
            r.Liquidado = q->Fields[6]->AsInteger() != 0;
            r.Valor = q->Fields[7]->AsFloat();
            auto txt = Abre("SELECT KODRU_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO(:F), KODRU_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO(:F),"
                            " KODRU_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO(:F), KODRU_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO(:F)"
                            " FROM DUAL",
                            {{"F", Variant(f)}});
            r.Titulos = txt->Fields[0]->AsString();
            r.Emissoes = txt->Fields[1]->AsString();
            r.Vencimentos = txt->Fields[2]->AsString();
            r.Observacao = txt->Fields[3]->AsString();
            // What was paid: the receipt's one amount, in digits and in words.
            vs::data::Params pp{{"F", Variant(f)}};
            if (!data.IsNullOrEmpty()) pp.push_back({"DATA", data});
            auto pag = Abre(std::string("SELECT P.VALOR_PAGO, P.DATA_PAGAMENTO, NVL(B.DESCRICAO,'Pagamento'), P.CODIGO_BANCO, P.DOCUMENTO,"
                                        " NVL(P.ESTORNO,0), T.DATA_BAIXA, (SELECT COUNT(*) FROM KODRU_FIN.PAGAMENTO_TITULO P2 WHERE"
                                        " P2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) FROM KODRU_FIN.PAGAMENTO_TITULO P"
                                        " JOIN KODRU_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR"
                                        " LEFT JOIN KODRU_FIN.TIPO_BAIXA B ON B.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA WHERE ") +
                                kSelecionados + " AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :F" +
                                (data.IsNullOrEmpty() ? "" : " AND TRUNC(P.DATA_PAGAMENTO) = :DATA") + " ORDER BY P.DATA_PAGAMENTO",
                            pp);
            bool primeiro = true;
            for (pag->First(); !pag->Eof(); pag->Next()) {
                double v = pag->Fields[0]->AsFloat() * (pag->Fields[5]->AsInteger() != 0 ? -1 : 1);
                r.ValorPago += v;
                r.Formas.push_back("Tipo: " + pag->Fields[2]->AsString() + "  Documento: " + pag->Fields[4]->AsString() +
                                   "  Data: " + FormatDateTime("dd/mm/yyyy", pag->Fields[1]->AsFloat()) +
                                   "  Valor : " + FormatFloat("#,##0.00", v));
                if (primeiro && (l == 'C' || l == 'D')) {
                    primeiro = false;
                    bool final = !pag->Fields[6]->IsNull() && !data.IsNullOrEmpty() &&
                                 std::floor(pag->Fields[6]->AsFloat()) == std::floor(data.AsFloat());
                    int qtd = static_cast<int>(pag->Fields[7]->AsInteger());
                    r.Frase = qtd == 1 ? (final ? "referente ao pagamento total do(s):" : "referente ao pagamento parcial do(s):")
                                       : (final ? "referente ao pagamento final do(s):" : "referente ao pagamento parcial do(s):");
                }
            }
            recibos.push_back(r);
            fornecedores.push_back(f);
        }
        if (recibos.empty() || recibos.front().ValorPago <= 0) {
            MessageDlg("Não existe pagamento para o título " + NumeroAtual + "!", mtWarning, {mbOK});
            return;
        }
    }
    paginas_.clear();
    pagina_ = 0;
    v_valor_titulo = recibos.empty() ? 0 : recibos.front().ValorPago;
    for (const TRecibo& r : recibos) {
        if (l == 'A' || l == 'D') {
            paginas_.push_back(LinhasRecibo(l, emp, r, l == 'D' ? "1ª Via" : "", dataExtenso));
        } else {
            paginas_.push_back(LinhasRecibo(l, emp, r, "1ª Via", dataExtenso));
            paginas_.push_back(LinhasRecibo(l, emp, r, "2ª Via", dataExtenso));
        }
    }
    UltimoRelatorio = relatorio;
    relatorio->Prepare();
    pagina_ = 0;
    ExecutaPreview(Owner(), *relatorio);
}
