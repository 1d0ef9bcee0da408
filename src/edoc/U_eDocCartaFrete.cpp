#include "src/edoc/U_eDocCartaFrete.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/core/U_Consulta.h"
#include "src/edoc/U_eDocMontaRelatorio.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

// One row per letter of the CT-e of list 1 and of the given list; letters of the own fleet
// (subcontractor with a company's CNPJ) are left out. The balance does not subtract the other
// discounts, which the letter shows apart.
std::string SqlCartaFrete(int lista) {
    return "SELECT f.sequencial_carta_frete, f.id_cte, c.serie, c.numero_documento, c.chave_acesso, "
           "LPAD(TO_CHAR(TO_NUMBER(c.serie || c.numero_documento)), 13, '0') numero_carta_frete, c.data_emissao, "
           "p.id_cte_viagem, p.registro_ciot, NVL(f.total_subcontratacao, 0) total_subcontratacao, "
           "NVL(p.carta_frete_seguro_valor, 0) valor_seguro, NVL(p.carta_frete_pedagio_valor, 0) valor_pedagio, "
           "NVL(p.valor_inss_subcontratado, 0) valor_inss, NVL(p.valor_sest_senat_subcontratado, 0) valor_sistsenat, "
           "NVL(p.valor_irrf_subcontratado, 0) valor_irrf, NVL(c.subcontratado_adiantamento, 0) subcontratado_adiantamento, "
           "f.valor_subcontratacao valor_combinado, f.quantidade_entregue, f.percentual_tolerancia, f.tipo_tolerancia, "
           "NVL(f.outros_descontos, 0) outros_descontos, c.valor_prestacao_servico_total, "
           "NVL(f.total_subcontratacao, 0) - NVL(p.valor_inss_subcontratado, 0) - NVL(p.valor_sest_senat_subcontratado, 0) - "
           "NVL(c.subcontratado_adiantamento, 0) - NVL(p.carta_frete_pedagio_valor, 0) - NVL(p.valor_irrf_subcontratado, 0) - "
           "NVL(p.carta_frete_seguro_valor, 0) saldo_receber, "
           "(SELECT MAX(fu.nome) FROM kodru_rh.funcionario fu WHERE UPPER(fu.username) = TRIM(USER)) funcinario, "
           "em.nome nome_emitente, em.fantasia fantasia_emitente, em.cpf_cnpj cnpj_emitente, "
           "em.rg_inscricao ie_emitente, em.endereco || ' - ' || em.numero endereco_emitente, em.cep cep_emitente, "
           "em.cidade cidade_emitente, em.uf uf_emitente, "
           "tm.nome nome_tomador, tm.cpf_cnpj cnpj_tomador, tm.endereco || ' - ' || tm.numero endereco_tomador, "
           "tm.cidade cidade_tomador, tm.uf uf_tomador, "
           "sb.nome nome_subcontratado, sb.cpf_cnpj cnpj_subcontratado, sb.cidade cidade_subcontratado, "
           "sb.uf uf_subcontratado, sb.fone fone_subcontratado "
           "FROM kodru_fis.cte_carta_frete f, kodru_fis.cte c, kodru_fis.cte_viagem_pedido p, kodru_fis.cte_viagem v, "
           "kodru_ven.entidade em, kodru_ven.entidade tm, kodru_ven.entidade sb "
           "WHERE c.id_cte = f.id_cte AND p.id_cte(+) = c.id_cte AND v.id_cte_viagem(+) = p.id_cte_viagem "
           "AND em.id_entidade(+) = c.id_entidade_emitente AND tm.id_entidade(+) = c.id_entidade_tomador "
           "AND sb.id_entidade(+) = v.id_subcontratado "
           "AND c.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) "
           "AND c.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = " + std::to_string(lista) + ") "
           "AND NOT EXISTS (SELECT 1 FROM kodru_fis.empresa e WHERE kodru.so_numero(e.cgc) = kodru.so_numero(sb.cpf_cnpj)) "
           "ORDER BY f.sequencial_carta_frete";
}

using vs::dados::Txt;

void Linhas(std::vector<TReportLabel*>& memo, std::initializer_list<std::string> linhas) {
    size_t i = 0;
    for (const std::string& l : linhas)
        if (i < memo.size()) memo[i++]->SetCaption(l);
    for (; i < memo.size(); ++i) memo[i]->SetCaption("");
}

}  // namespace

TF_ReimpressaoCartaFrete::TF_ReimpressaoCartaFrete(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_ReimpressaoCartaFrete");
    SetCaption("Reimpressão de Carta frete");
    SetHeight(150);
    LblMensagem = new TLabel(this);
    LblMensagem->SetName("LblMensagem");
    LblMensagem->SetParent(this);
    LblMensagem->SetBounds(8, 8, 380, 60);
    CheckRascunho = new TCheckBox(this);
    CheckRascunho->SetName("CheckRascunho");
    CheckRascunho->SetParent(this);
    CheckRascunho->SetCaption("Modo Rascunho.");
    CheckRascunho->SetBounds(8, 100, 300, 17);
    CheckRascunho->SetChecked(true);
    BtnSim = new TButton(this);
    BtnSim->SetName("BtnSim");
    BtnSim->SetParent(this);
    BtnSim->SetCaption("&Sim");
    BtnSim->SetModalResult(mrYes);
    BtnNao = new TButton(this);
    BtnNao->SetName("BtnNao");
    BtnNao->SetParent(this);
    BtnNao->SetCaption("&Não");
    BtnNao->SetModalResult(mrNo);
}

TCartaFreteEdoc::TCartaFreteEdoc(TComponent* AOwner) : TComponent(AOwner) {
    SetName("CartaFrete");
    auto query = [&](const char* nome, int lista) {
        auto* q = new TQuery(this);
        q->SetName(nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(SqlCartaFrete(lista));
        return q;
    };
    Q_CartaFrete = query("Q_CartaFrete", 6);
    Q_CartaFreteImpressa = query("Q_CartaFreteImpressa", 5);

    ppCartaFrete = new TBandReport(this);
    ppCartaFrete->SetName("ppCartaFrete");
    ppCartaFrete->SetPrintIfEmpty(false);
    // the letter's texts take their data set when it prints
    TMontaRelatorio m{this, ppCartaFrete, nullptr, "CF"};
    m.Altura = 16;
    m.RotulosNaLargura = true;
    m.NomeCampo = TMontaRelatorio::ncNumeroDosRotulos;
    // three copies of the letter per page
    const int altura = 340;
    TReportBand* banda = m.Banda(rbDetail, "ppDetailBand7", altura * 3);
    auto rotulo = [&](const std::string& nome, const std::string& texto, int x, int y, int w) {
        return nome.empty() ? m.Rotulo(banda, texto, x, y, w) : m.Rotulo(banda, nome, texto, x, y, w);
    };
    auto campo = [&](const std::string& coluna, int x, int y, int w, bool valor = false) {
        return valor ? m.Valor(banda, coluna, x, y, w) : m.Campo(banda, coluna, x, y, w);
    };
    const char* sufixo[] = {"", "1", "2"};
    for (int copia = 0; copia < 3; ++copia) {
        const int y = copia * altura;
        Logos.push_back(m.Imagem(banda, std::string("ppLogoEmpresa") + sufixo[copia], 0, y, 90, 50));
        for (TReportPrintable* p : std::initializer_list<TReportPrintable*>{
                 campo("NOME_EMITENTE", 100, y, 300), rotulo("", "CNPJ:", 100, y + 16, 40), campo("CNPJ_EMITENTE", 140, y + 16, 140),
                 rotulo("", "I.E.:", 290, y + 16, 30), campo("IE_EMITENTE", 320, y + 16, 110),
                 campo("ENDERECO_EMITENTE", 100, y + 32, 300), rotulo("", "CEP:", 100, y + 48, 30),
                 campo("CEP_EMITENTE", 130, y + 48, 80), campo("CIDADE_EMITENTE", 215, y + 48, 150)})
            Cabecalho.push_back(p);
        TReportLabel* titulo = rotulo(copia == 0 ? "pplblcontrato" : "", "CARTA FRETE", 450, y, 250);
        if (copia == 0) pplblcontrato = titulo;
        TReportLabel* sub = rotulo(copia == 0 ? "ppLabel278" : "", "", 450, y + 16, 250);
        if (copia == 0) ppLabel278 = sub;
        TReportLabel* via = rotulo(copia == 0 ? "ppLabel153" : copia == 1 ? "ppLabel218" : "",
                                   copia == 0 ? "ADIANTAMENTO DE FRETE" : copia == 1 ? "MOTORISTA" : "", 450, y + 32, 250);
        if (copia == 0) ppLabel153 = via;
        if (copia == 1) ppLabel218 = via;
        rotulo("", "Carta Frete Nº", 450, y + 48, 100);
        campo("NUMERO_CARTA_FRETE", 550, y + 48, 150);
        TReportLabel* sv = rotulo(std::string("pplblSemValor") + std::to_string(copia + 1), "Sem Valor", 600, y + 64, 100);
        sv->SetVisible(false);
        (copia == 0 ? pplblSemValor1 : copia == 1 ? pplblSemValor2 : pplblSemValor3) = sv;
        rotulo("", "Tomador:", 0, y + 70, 70);
        campo("NOME_TOMADOR", 70, y + 70, 250);
        campo("CNPJ_TOMADOR", 330, y + 70, 140);
        rotulo("", "CT-e:", 0, y + 86, 40);
        campo("CHAVE_ACESSO", 40, y + 86, 360);
        rotulo("", "Proprietário:", 0, y + 102, 80);
        campo("NOME_SUBCONTRATADO", 80, y + 102, 250);
        campo("CNPJ_SUBCONTRATADO", 340, y + 102, 140);
        const std::pair<const char*, const char*> acerto[] = {
            {"Frete Combinando R$", "VALOR_COMBINADO"},      {"Peso Chegada", "QUANTIDADE_ENTREGUE"},
            {"Tolerância %", "PERCENTUAL_TOLERANCIA"},       {"Total", "TOTAL_SUBCONTRATACAO"},
            {"Adiantamento de Frete", "SUBCONTRATADO_ADIANTAMENTO"}, {"(-) Imp Renda na Fonte", "VALOR_IRRF"},
            {"(-) Seguro", "VALOR_SEGURO"},                  {"(-) INSS", "VALOR_INSS"},
            {"(-) SEST/SENAT", "VALOR_SISTSENAT"},           {"(-) Pedagio", "VALOR_PEDAGIO"},
            {"(-) Outros", "OUTROS_DESCONTOS"},              {"Saldo a Receber", "SALDO_RECEBER"}};
        int n = 0;
        for (const auto& [t, c] : acerto) {
            const int cx = (n % 2) * 360, cy = y + 124 + (n / 2) * 16;
            rotulo("", t, cx, cy, 170);
            campo(c, cx + 170, cy, 110, true);
            ++n;
        }
        std::vector<TReportLabel*>& memo = copia == 0 ? ppMemo3 : copia == 1 ? ppMemo1 : ppMemo2;
        for (int l = 0; l < 3; ++l)
            memo.push_back(rotulo(std::string(copia == 0 ? "ppMemo3" : copia == 1 ? "ppMemo1" : "ppMemo2") + "_" +
                                      std::to_string(l + 1),
                                  "", 0, y + 230 + l * 16, 500));
        rotulo("", "Reimpresso por:", 0, y + 290, 110);
        campo("FUNCINARIO", 110, y + 290, 250);
    }
    banda->BeforePrint = [this](TReportBand*, bool&) {
        // the logo is looked up once
        if (Logos[0]->Visible() && Logos[0]->Tag() == 0) {
            for (TReportImage* l : Logos) l->SetTag(1);
            try {
                TBytes logo = LogotipoEmpresa();
                for (TReportImage* l : Logos) l->SetPicture(logo);
            } catch (const std::exception&) {
            }
        }
    };
}

void TCartaFreteEdoc::semValor(bool visivel) {
    for (TReportLabel* l : {pplblSemValor1, pplblSemValor2, pplblSemValor3}) l->SetVisible(visivel);
}

void TCartaFreteEdoc::textos(TQuery* dados) {
    dados->First();
    const std::string ciot = Trim(Txt(dados, "REGISTRO_CIOT"));
    if (!ciot.empty()) {
        for (auto* memo : {&ppMemo3, &ppMemo1, &ppMemo2})
            Linhas(*memo, {"A T E N Ç Ã O", "NÃO NEGOGIAVEL EM POSTOS DE COMBUSTÍVEIS", "REGISTRO NO CIOT: " + ciot});
        pplblcontrato->SetCaption("CONTRATO DE TRANSPORTES");
        ppLabel278->SetCaption("RODOVIÁRIO DE BENS");
    } else {
        Linhas(ppMemo3, {"A T E N Ç Ã O", "VALIDO PARA TROCA EM POSTOS DE COMBUSTÍVEIS", "EM ATÉ 10 DIAS DA EMISSÃO"});
        pplblcontrato->SetCaption("CARTA FRETE");
        Linhas(ppMemo1, {"A T E N Ç Ã O", "NO PAGAMENTO DE ADIANTAMENTO CHECAR NOTA FISCAL,", "PLACA E DADOS DO MOTORISTA"});
        ppLabel278->SetCaption("");
        Linhas(ppMemo2, {"A T E N Ç Ã O", "NÃO VALE PARA RECEBIMENTO DE FRETE"});
    }
    // the carrier's header switch
    QueryPtr q = Consulta("SELECT p.retirar_cabecalho_carta_frete FROM kodru_ven.Parametros p "
                          "WHERE p.sequencial_transportadora = :sequencial_transportadora "
                          "AND p.retirar_cabecalho_carta_frete = 1");
    q->ParamByName("sequencial_transportadora")->SetAsFloat(emitente_);
    q->Open();
    if (q->IsEmpty()) return;
    const bool mostra = !ciot.empty();
    for (TReportImage* l : Logos) l->SetVisible(mostra);
    for (TReportPrintable* p : Cabecalho) p->SetVisible(mostra);
    for (TReportLabel* l : {ppLabel153, ppLabel218, ppLabel278}) l->SetVisible(mostra);
    pplblcontrato->SetVisible(false);
}

void TCartaFreteEdoc::imprimir(TQuery* dados, bool imprimir) {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* t = dynamic_cast<TReportDBText*>(Components(i))) t->SetDataSet(dados);
    ppCartaFrete->SetDataSet(dados);
    textos(dados);
    if (imprimir)
        ppCartaFrete->Print(false);
    else
        ExecutaPreview(Owner() ? Owner() : this, *ppCartaFrete);
}

void TCartaFreteEdoc::registrarEmissaoCartaFrete(double sequencial) {
    QueryPtr q = Consulta(
        "INSERT INTO kodru_fis.cte_carta_frete_emissao (id_cte_carta_frete_emissao, id_cte_carta_frete, usuario, data) "
        "VALUES (:id, :carta, :usuario, :data)");
    q->ParamByName("id")->SetAsFloat(ProximaSequencia("KODRU_FIS.SQ_CTE_CARTA_FRETE_EMISSAO"));
    q->ParamByName("carta")->SetAsFloat(sequencial);
    q->ParamByName("usuario")->SetAsString(UsuarioAtual());
    q->ParamByName("data")->SetAsDateTime(DataHoraServidor());
    q->ExecSQL();
}

void TCartaFreteEdoc::imprimeCartaFrete(TDataSet* sel, bool imprimir) {
    LimpaClausulaIn(5);
    LimpaClausulaIn(6);
    if (sel->IsEmpty()) {
        MessageDlg("Nenhum Documento Selecionado para ser Impresso!", mtWarning, {mbOK});
        return;
    }
    for (sel->First(); !sel->Eof(); sel->Next()) {
        TField* forma = sel->FindField("FORMA_EMISSAO");
        if (Txt(sel, "SITUACAO") != "A" && (!forma || forma->IsNull() || forma->AsInteger() == 1)) {
            MessageDlg("O CT-e " + Txt(sel, "NUMERO_DOCUMENTO") + " Não esta com situação Autorizada! Por favor Verifique.",
                       mtWarning, {mbOK});
            continue;
        }
        const Variant id = sel->FieldByName("ID_CTE")->Value();
        const Variant emitente = BuscaValor("KODRU_FIS.CTE", "ID_ENTIDADE_EMITENTE", "ID_CTE", "", id);
        emitente_ = emitente.IsNullOrEmpty() ? 0 : emitente.AsFloat();
        QueryPtr e = Consulta("SELECT COUNT(*) FROM kodru_fis.cte_carta_frete f, kodru_fis.cte_carta_frete_emissao e "
                              "WHERE f.id_cte = :id_cte AND e.id_cte_carta_frete = f.sequencial_carta_frete");
        e->ParamByName("id_cte")->SetValue(id);
        e->Open();
        InsereClausulaIn(e->Fields[0]->AsInteger() > 0 ? 5 : 6, id);
    }
    Q_CartaFreteImpressa->Close();
    Q_CartaFreteImpressa->Open();
    Q_CartaFrete->Close();
    Q_CartaFrete->Open();
    if (!Q_CartaFrete->IsEmpty()) {
        for (Q_CartaFrete->First(); !Q_CartaFrete->Eof(); Q_CartaFrete->Next())
            registrarEmissaoCartaFrete(Q_CartaFrete->FieldByName("SEQUENCIAL_CARTA_FRETE")->AsFloat());
        // a first print is a full-value letter
        semValor(false);
        this->imprimir(Q_CartaFrete, imprimir);
    }
    if (!Q_CartaFreteImpressa->IsEmpty()) controlarReimpressaoCartaFrete(imprimir);
}

void TCartaFreteEdoc::controlarReimpressaoCartaFrete(bool imprimir) {
    QueryPtr d = Consulta("SELECT 1 FROM KODRU_FIS.Parametros_Usuario_2via WHERE usuario = trim(user)");
    d->Open();
    if (d->IsEmpty()) {
        semValor(true);
        this->imprimir(Q_CartaFreteImpressa, imprimir);
        return;
    }
    std::string numeros;
    for (Q_CartaFreteImpressa->First(); !Q_CartaFreteImpressa->Eof(); Q_CartaFreteImpressa->Next())
        numeros += (numeros.empty() ? "" : ", ") +
                   FormatFloat("#0", Q_CartaFreteImpressa->FieldByName("NUMERO_CARTA_FRETE")->AsFloat());
    std::unique_ptr<TF_ReimpressaoCartaFrete, TComponentFree> caixa(new TF_ReimpressaoCartaFrete(nullptr));
    caixa->LblMensagem->SetCaption("Carta Frete  Nº [" + numeros + "] já impressa.\rDeseja reimprimir?");
    if (caixa->ShowModal() != mrYes) return;
    if (caixa->CheckRascunho->Checked()) {
        semValor(true);
    } else {
        semValor(false);
        for (Q_CartaFreteImpressa->First(); !Q_CartaFreteImpressa->Eof(); Q_CartaFreteImpressa->Next())
            registrarEmissaoCartaFrete(Q_CartaFreteImpressa->FieldByName("SEQUENCIAL_CARTA_FRETE")->AsFloat());
    }
    this->imprimir(Q_CartaFreteImpressa, imprimir);
}

void TCartaFreteEdoc::geraNotaEntradaCartaFrete() {
    // A letter is asked for its invoice whether it printed first or again: the carrier's
    // service is never booked twice.
    for (TQuery* q : {Q_CartaFrete, Q_CartaFreteImpressa}) {
        if (!q->Active()) q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const Variant carta = q->FieldByName("SEQUENCIAL_CARTA_FRETE")->Value();
            if (!BuscaValor("KODRU_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_CARTA_FRETE", "", carta)
                     .IsNullOrEmpty())
                continue;
            QueryPtr p = Consulta("BEGIN\n  KODRU_FIS.PKG_CTE.gerar_nota_entrada_carta_frete(:id_cte);\nEND;");
            p->ParamByName("id_cte")->SetAsFloat(q->FieldByName("ID_CTE")->AsFloat());
            p->ExecSQL();
        }
    }
}
