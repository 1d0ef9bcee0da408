/*
 * Prints the carta frete letters of the selected CT-es and books their entry invoices.
 * imprimeCartaFrete sorts the CT-es into list 6 (no emission recorded) or list 5 (already issued),
 * and one query per list feeds the same report, built in the constructor. A first print records an
 * emission, while a reprint goes through controlarReimpressaoCartaFrete, which settles whether it
 * carries the "Sem Valor" mark. As the report prints, its own event picks the texts and the
 * header, and the band's event fills in the logo and the document numbers. List 1 must already
 * hold the CT-es, because both queries filter on it too.
 */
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

// An entity's name, trade name, documents and address under the given prefix.
std::string Entidade(const std::string& e, const std::string& p) {
    // The prefix becomes the suffix of each column: Entidade("em", "emitente") gives em.nome as
    // nome_emitente, which the report binds as NOME_EMITENTE. The text ends in a comma, so another
    // column must follow it in the SELECT.
    return e + ".nome nome_" + p + ", " + e + ".fantasia fantasia_" + p + ", " + e + ".cpf_cnpj cnpj_" + p + ", " + e +
           ".rg_inscricao ie_" + p + ", " + e + ".endereco rua_" + p + ", " + e + ".numero numero_" + p + ", " + e +
           ".endereco || ' - ' || " + e + ".numero endereco_" + p + ", " + e + ".cep cep_" + p + ", " + e + ".cidade cidade_" +
           p + ", " + e + ".uf uf_" + p + ", ";
}

// The driver's employee record, found by the CPF of its entity.
std::string Motorista(const std::string& coluna, const std::string& nome) {
    // MAX keeps the subquery to one row when several employee records share the CPF, which would
    // otherwise be an Oracle error. Only the digits are compared, so punctuation does not matter.
    // A driver who is not an employee gets null. The alias m must exist in the outer query.
    return "(SELECT MAX(" + coluna + ") FROM kodru_rh.funcionario fm, kodru_ven.entidade dm "
           "WHERE dm.id_entidade = fm.id_entidade AND kodru.so_numero(dm.cpf_cnpj) = kodru.so_numero(m.cpf)) " + nome + ", ";
}

// Vehicle n (1 to 4) of the trip: code, brand (the asset's, else the vehicle's description), plate.
std::string Veiculo(int n) {
    // The first vehicle's column in the trip has no number, but its output names do: n = 1 reads
    // v.codigo_veiculo as codigo_veiculo1, and n = 2 reads v.codigo_veiculo2 as codigo_veiculo2.
    // The report can then address the four vehicles in a loop.
    const std::string k = std::to_string(n), e = "eq" + k,
                      codigo = "v.codigo_veiculo" + (n == 1 ? std::string() : k);
    // The equipment description stands in when the vehicle has no asset or the asset has no brand,
    // cut to 30 characters. The alias eq1 to eq4 must be joined in the outer query.
    return codigo + " codigo_veiculo" + k + ", NVL((SELECT MAX(mb.descricao) FROM kodru_fis.bem b, kodru_fis.marca_bem mb "
           "WHERE b.id_bem = " + e + ".id_bem AND mb.id_marca_bem = b.id_marca_bem), "
           "SUBSTR(KODRU_FRO.DESCRICAO_EQUIPAMENTO(" + codigo + "), 1, 30)) marca_veiculo" + k + ", " + e +
           ".numero_placa placa_veiculo" + k + ", " + e + ".cidade_placa cidade_placa_veiculo" + k + ", " + e +
           ".uf_placa uf_placa_veiculo" + k + ", ";
}

// One row per letter of the CT-e of list 1 and of the given list, times its drivers and cargo
// rows; letters of the own fleet (subcontractor with a company's CNPJ) are left out. The balance
// does not subtract the other discounts, which the letter shows apart.
std::string SqlCartaFrete(int lista) {
    // The letter number joins series and number and pads them to 13 digits: series 1 and number
    // 4567 give 0000000014567. As an example of the balance, a total of 5000 less 200 INSS, 50
    // SEST/SENAT, 1500 advance, 100 toll, 75 IRRF and 25 insurance leaves 3050; NVL keeps a null
    // part from turning the whole balance null. Parties, vehicles, drivers and cargo are outer
    // joined, so a missing one prints blank, but a CT-e without its trip order and trip yields no
    // row. tomador_papel chooses which party is the paying client.
    return "SELECT f.sequencial_carta_frete, f.id_cte, c.serie, c.numero_documento, c.chave_acesso, "
           "LPAD(TO_CHAR(TO_NUMBER(c.serie || c.numero_documento)), 13, '0') numero_carta_frete, c.data_emissao, "
           "p.id_cte_viagem, p.registro_ciot, NVL(f.total_subcontratacao, 0) total_subcontratacao, "
           "NVL(p.carta_frete_seguro_valor, 0) valor_seguro, NVL(p.carta_frete_pedagio_valor, 0) valor_pedagio, "
           "NVL(p.valor_inss_subcontratado, 0) valor_inss, NVL(p.valor_sest_senat_subcontratado, 0) valor_sistsenat, "
           "NVL(p.valor_irrf_subcontratado, 0) valor_irrf, NVL(c.subcontratado_adiantamento, 0) subcontratado_adiantamento, "
           "f.valor_subcontratacao valor_combinado, f.quantidade_entregue, f.percentual_tolerancia, f.tipo_tolerancia, "
           "NVL(f.outros_descontos, 0) outros_descontos, c.valor_total_carga, c.valor_prestacao_servico_total, "
           "NVL(f.total_subcontratacao, 0) - NVL(p.valor_inss_subcontratado, 0) - NVL(p.valor_sest_senat_subcontratado, 0) - "
           "NVL(c.subcontratado_adiantamento, 0) - NVL(p.carta_frete_pedagio_valor, 0) - NVL(p.valor_irrf_subcontratado, 0) - "
           "NVL(p.carta_frete_seguro_valor, 0) saldo_receber, "
           "(SELECT MAX(fu.nome) FROM kodru_rh.funcionario fu WHERE UPPER(fu.username) = TRIM(USER)) funcinario, " +
           Entidade("em", "emitente") +
           "em.cep || ' - ' || em.cidade || ' - ' || em.numero cep_cidade_emitente, " + Entidade("tm", "tomador") +
           "m.nome nome_motorista, m.cpf cpf_motorista, " + Motorista("dm.rg_inscricao", "rg_motorista") +
           Motorista("dm.fone", "fone_motorista") + Motorista("dm.cidade", "cidade_motorista") +
           Motorista("dm.uf", "uf_motorista") + Motorista("fm.numero_cnh", "cnh_motorista") +
           Motorista("fm.validade_cnh", "validade_cnh_motorista") + Motorista("fm.numero_pis", "pis_motorista") +
           "sb.nome nome_subcontratado, sb.endereco || ' - ' || sb.numero endereco_subcontratado, "
           "sb.cidade cidade_subcontratado, sb.uf uf_subcontratado, sb.fone fone_subcontratado, "
           "sb.cpf_cnpj cnpj_subcontratado, sb.rg_inscricao rg_subcontratado, "
           "ex.nome || ' - ' || ex.endereco coleta, rc.nome || ' - ' || rc.endereco entrega, "
           "vc.produto_predominante, cg.quantidade || ' ' || cg.tipo_medida quantidade_carga, " +
           Veiculo(1) + Veiculo(2) + Veiculo(3) + Veiculo(4) +
           "c.id_entidade_emitente "
           "FROM kodru_fis.cte_carta_frete f, kodru_fis.cte c, kodru_fis.cte_viagem_pedido p, kodru_fis.cte_viagem v, "
           "kodru_ven.entidade em, kodru_ven.entidade tm, kodru_ven.entidade sb, kodru_ven.entidade ex, "
           "kodru_ven.entidade rc, kodru_fis.cte_motorista m, kodru_fis.cte_carga cg, kodru_fis.v_cte vc, "
           "kodru_fro.equipamento eq1, kodru_fro.equipamento eq2, kodru_fro.equipamento eq3, kodru_fro.equipamento eq4 "
           "WHERE c.id_cte = f.id_cte AND p.id_cte = c.id_cte AND v.id_cte_viagem = p.id_cte_viagem "
           "AND em.id_entidade(+) = c.id_entidade_emitente "
           "AND tm.id_entidade(+) = CASE c.tomador_papel WHEN 0 THEN c.id_entidade_remetente "
           "WHEN 1 THEN c.id_entidade_expedidor WHEN 2 THEN c.id_entidade_recebedor "
           "WHEN 3 THEN c.id_entidade_destinatario WHEN 4 THEN c.tomador_id_entidade END "
           "AND sb.id_entidade(+) = v.id_subcontratado AND ex.id_entidade(+) = c.id_entidade_expedidor "
           "AND rc.id_entidade(+) = c.id_entidade_recebedor AND m.id_cte(+) = c.id_cte AND cg.id_cte(+) = c.id_cte "
           "AND vc.id_cte(+) = c.id_cte AND eq1.codigo_equipamento(+) = v.codigo_veiculo "
           "AND eq2.codigo_equipamento(+) = v.codigo_veiculo2 AND eq3.codigo_equipamento(+) = v.codigo_veiculo3 "
           "AND eq4.codigo_equipamento(+) = v.codigo_veiculo4 "
           "AND c.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = 1) "
           "AND c.id_cte IN (SELECT numero FROM kodru.clausula_in WHERE chave = " + std::to_string(lista) + ") "
           "AND NOT EXISTS (SELECT 1 FROM kodru_fis.empresa e WHERE kodru.so_numero(e.cgc) = kodru.so_numero(sb.cpf_cnpj)) "
           "ORDER BY f.sequencial_carta_frete, m.id_cte_motorista, cg.id_cte_carga";
}

using vs::dados::Txt;

// Writes the lines into the labels from the top. Lines beyond the last label are dropped.
void Linhas(std::vector<TReportLabel*>& memo, std::initializer_list<std::string> linhas) {
    size_t i = 0;
    for (const std::string& l : linhas)
        if (i < memo.size()) memo[i++]->SetCaption(l);
    // The labels live as long as the report, so the unused ones are blanked; otherwise a two-line
    // text would keep the third line of an earlier print.
    for (; i < memo.size(); ++i) memo[i]->SetCaption("");
}

}  // namespace

// The question asked before reprinting. The caller fills in LblMensagem, reads the answer from
// ShowModal and then looks at CheckRascunho, so the form must still exist after it closes.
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
    // Draft is the default: a full-value reprint, which records a new emission, takes a deliberate
    // uncheck.
    CheckRascunho->SetChecked(true);
    BtnSim = new TButton(this);
    BtnSim->SetName("BtnSim");
    BtnSim->SetParent(this);
    BtnSim->SetCaption("&Sim");
    // A modal result on the button closes the dialog and becomes the return value of ShowModal, so
    // no click handler is needed.
    BtnSim->SetModalResult(mrYes);
    BtnNao = new TButton(this);
    BtnNao->SetName("BtnNao");
    BtnNao->SetParent(this);
    BtnNao->SetCaption("&Não");
    BtnNao->SetModalResult(mrNo);
}

// Builds the queries, the report and the emission record in code, leaving the queries closed. The
// lists they read are only filled by imprimeCartaFrete.
TCartaFreteEdoc::TCartaFreteEdoc(TComponent* AOwner) : TComponent(AOwner) {
    SetName("CartaFrete");
    // Both queries share one SQL text and differ only in the list, so they return the same columns
    // and one layout can serve either.
    auto query = [&](const char* nome, int lista) {
        auto* q = new TQuery(this);
        q->SetName(nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(SqlCartaFrete(lista));
        return q;
    };
    // The list numbers must match those imprimeCartaFrete clears and fills: 6 for a first print, 5
    // for a reprint.
    Q_CartaFrete = query("Q_CartaFrete", 6);
    Q_CartaFreteImpressa = query("Q_CartaFreteImpressa", 5);

    ppCartaFrete = new TBandReport(this);
    ppCartaFrete->SetName("ppCartaFrete");
    // With no rows, nothing is printed, not even an empty form.
    ppCartaFrete->SetPrintIfEmpty(false);
    // the letter's texts take their data set when it prints
    TMontaRelatorio m{this, ppCartaFrete, nullptr, "CF"};
    m.Altura = 16;
    m.RotulosNaLargura = true;
    m.NomeCampo = TMontaRelatorio::ncNumeroDosRotulos;
    // three copies of the letter per page
    const int altura = 540;
    // One detail band holds the three copies, so each query row takes up a band of 3 x 540 = 1620.
    TReportBand* banda = m.Banda(rbDetail, "ppDetailBand7", altura * 3);
    // An unnamed label goes through the overload without a name; only labels that need to be told
    // apart get one.
    auto rotulo = [&](const std::string& nome, const std::string& texto, int x, int y, int w) {
        return nome.empty() ? m.Rotulo(banda, texto, x, y, w) : m.Rotulo(banda, nome, texto, x, y, w);
    };
    auto campo = [&](const std::string& coluna, int x, int y, int w, bool valor = false) {
        return valor ? m.Valor(banda, coluna, x, y, w) : m.Campo(banda, coluna, x, y, w);
    };
    // a line of captioned fields: {caption, column, width of the field}
    struct Item {
        const char* rotulo;
        const char* coluna;
        int largura;
    };
    // Places the items from left to right. A caption takes 8 + 6 per character, and 8 more
    // separate one field from the next. In the driver's line "Motorista:" has 10 characters, so it
    // is 68 wide, its 230-wide field starts at 68, and "CPF:" starts at 68 + 230 + 8 = 306. An
    // empty caption takes no room.
    auto linha = [&](int y, std::initializer_list<Item> itens) {
        int x = 0;
        for (const Item& i : itens) {
            if (*i.rotulo) {
                const int w = 8 + 6 * static_cast<int>(std::string(i.rotulo).size());
                rotulo("", i.rotulo, x, y, w);
                x += w;
            }
            campo(i.coluna, x, y, i.largura);
            x += i.largura + 8;
        }
    };
    const char* sufixo[] = {"", "1", "2"};
    for (int copia = 0; copia < 3; ++copia) {
        // Everything in a copy is placed relative to y, which is 0, 540 and 1080; a position given
        // without it would land in the first copy.
        const int y = copia * altura;
        Logos.push_back(m.Imagem(banda, std::string("ppLogoEmpresa") + sufixo[copia], 0, y, 90, 50));
        // The issuer's texts are gathered here so that configurarCabecalhoCartaFrete can show or
        // hide them together with the logos. A text added to the issuer's block belongs in this
        // list too.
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
        // The first copy is headed as the freight advance and the second as the driver's; the
        // third has no heading of its own.
        TReportLabel* via = rotulo(copia == 0 ? "ppLabel153" : copia == 1 ? "ppLabel218" : "",
                                   copia == 0 ? "ADIANTAMENTO DE FRETE" : copia == 1 ? "MOTORISTA" : "", 450, y + 32, 250);
        if (copia == 0) ppLabel153 = via;
        if (copia == 1) ppLabel218 = via;
        rotulo("", "Carta Frete Nº", 450, y + 48, 100);
        campo("NUMERO_CARTA_FRETE", 550, y + 48, 150);
        TReportLabel* sv = rotulo(std::string("pplblSemValor") + std::to_string(copia + 1), "Sem Valor", 600, y + 64, 100);
        // Hidden until semValor decides; each print path sets the mark before printing.
        sv->SetVisible(false);
        (copia == 0 ? pplblSemValor1 : copia == 1 ? pplblSemValor2 : pplblSemValor3) = sv;
        // the paying client, the driver and the CT-e
        linha(y + 70, {{"Cliente Pagador:", "NOME_TOMADOR", 250}, {"CNPJ:", "CNPJ_TOMADOR", 130}, {"I.E.:", "IE_TOMADOR", 110}});
        linha(y + 86, {{"", "ENDERECO_TOMADOR", 300}, {"", "CIDADE_TOMADOR", 150}, {"", "UF_TOMADOR", 30}});
        linha(y + 102, {{"Motorista:", "NOME_MOTORISTA", 230}, {"CPF:", "CPF_MOTORISTA", 110},
                        {"RG:", "RG_MOTORISTA", 100}, {"Fone:", "FONE_MOTORISTA", 100}});
        linha(y + 118, {{"CNH:", "CNH_MOTORISTA", 110}, {"Validade:", "VALIDADE_CNH_MOTORISTA", 80},
                        {"PIS:", "PIS_MOTORISTA", 110}, {"", "CIDADE_MOTORISTA", 150}, {"", "UF_MOTORISTA", 30}});
        linha(y + 134, {{"CT-e:", "CHAVE_ACESSO", 360}});
        // the goods carried
        linha(y + 150, {{"Mercadoria:", "PRODUTO_PREDOMINANTE", 200}, {"Quantidade:", "QUANTIDADE_CARGA", 120}});
        rotulo("", "Valor:", 520, y + 150, 50);
        campo("VALOR_TOTAL_CARGA", 570, y + 150, 100, true);
        rotulo("", "Notas:", 0, y + 166, 50);
        // Left blank here, because the document numbers come from a query of their own, run before
        // the band prints.
        Documentos.push_back(rotulo("", "", 50, y + 166, 650));
        linha(y + 182, {{"Coleta:", "COLETA", 600}});
        linha(y + 198, {{"Entrega:", "ENTREGA", 600}});
        // the owner and the vehicles
        linha(y + 214, {{"Proprietário:", "NOME_SUBCONTRATADO", 230}, {"CPF/CNPJ:", "CNPJ_SUBCONTRATADO", 120},
                        {"RG/I.E.:", "RG_SUBCONTRATADO", 100}});
        linha(y + 230, {{"", "ENDERECO_SUBCONTRATADO", 260}, {"", "CIDADE_SUBCONTRATADO", 150}, {"", "UF_SUBCONTRATADO", 30},
                        {"Fone:", "FONE_SUBCONTRATADO", 100}});
        // The four vehicle lines fall at y + 246, 262, 278 and 294, clear of the settlement that
        // starts at y + 314.
        for (int v = 1; v <= 4; ++v) {
            const std::string k = std::to_string(v);
            // The names need an array that lives through the call, since the items only hold
            // pointers to their characters.
            const std::string c[] = {"CODIGO_VEICULO" + k, "MARCA_VEICULO" + k, "PLACA_VEICULO" + k,
                                     "CIDADE_PLACA_VEICULO" + k, "UF_PLACA_VEICULO" + k};
            linha(y + 230 + v * 16, {{"Veículo:", c[0].c_str(), 60}, {"Marca:", c[1].c_str(), 200},
                                     {"Placa:", c[2].c_str(), 80}, {"", c[3].c_str(), 150}, {"", c[4].c_str(), 30}});
        }
        // the settlement: the breakage, the difference and the missing goods are filled in on arrival
        const std::pair<const char*, const char*> acerto[] = {
            {"Frete Combinando R$", "VALOR_COMBINADO"},      {"Peso Chegada", "QUANTIDADE_ENTREGUE"},
            {"Tolerância %", "PERCENTUAL_TOLERANCIA"},       {"Descontar Quebras", ""},
            {"Total", "TOTAL_SUBCONTRATACAO"},               {"Diferença", ""},
            {"Adiantamento de Frete", "SUBCONTRATADO_ADIANTAMENTO"}, {"(-) Imp Renda na Fonte", "VALOR_IRRF"},
            {"(-) Seguro", "VALOR_SEGURO"},                  {"(-) INSS", "VALOR_INSS"},
            {"(-) Falta Mercadorias kg", ""},                {"(-) SEST/SENAT", "VALOR_SISTSENAT"},
            {"(-) Pedagio", "VALOR_PEDAGIO"},                {"(-) Outros", "OUTROS_DESCONTOS"},
            {"Saldo a Receber", "SALDO_RECEBER"}};
        // Even entries go in the left column and odd ones in the right, two to a line. Entry 3,
        // "Descontar Quebras", lands at x = 360, y + 330, and the fifteenth, "Saldo a Receber",
        // stands alone on the left at y + 426. Another pair of lines would run into the notices at
        // y + 450.
        int n = 0;
        for (const auto& [t, c] : acerto) {
            const int cx = (n % 2) * 360, cy = y + 314 + (n / 2) * 16;
            rotulo("", t, cx, cy, 170);
            // An entry without a column gets its caption only, leaving the space blank for filling
            // in by hand.
            if (*c) campo(c, cx + 170, cy, 110, true);
            ++n;
        }
        // The members do not follow the order of the copies: ppMemo3 is in the first, ppMemo1 in
        // the second and ppMemo2 in the third. ppCartaFreteBeforePrint counts on this when it
        // gives each copy its notice.
        std::vector<TReportLabel*>& memo = copia == 0 ? ppMemo3 : copia == 1 ? ppMemo1 : ppMemo2;
        for (int l = 0; l < 3; ++l)
            memo.push_back(rotulo(std::string(copia == 0 ? "ppMemo3" : copia == 1 ? "ppMemo1" : "ppMemo2") + "_" +
                                      std::to_string(l + 1),
                                  "", 0, y + 450 + l * 16, 500));
        rotulo("", "Obs.", 0, y + 500, 40);
        rotulo("", "Reimpresso por:", 0, y + 516, 110);
        campo("FUNCINARIO", 110, y + 516, 250);
    }
    banda->BeforePrint = [this](TReportBand*, bool&) { ppDetailBand7BeforePrint(); };
    ppCartaFrete->BeforePrint = [this](TBandReport*, bool&) { ppCartaFreteBeforePrint(); };

    // the emission record, written through its update object as soon as a row is posted
    qryImpressaocartaFrete = new TQuery(this);
    qryImpressaocartaFrete->SetName("qryImpressaocartaFrete");
    qryImpressaocartaFrete->DatabaseName = "Data_Base";
    qryImpressaocartaFrete->SQL.SetText(
        "SELECT e.id_cte_carta_frete_emissao, e.id_cte_carta_frete, e.usuario, e.data "
        "FROM kodru_fis.cte_carta_frete_emissao e "
        "WHERE e.id_cte_carta_frete = :sequencial_carta_frete");
    // With cached updates a posted row stays in memory until ApplyUpdates, which the AfterPost
    // handler below calls; without that handler no emission would reach the table.
    qryImpressaocartaFrete->CachedUpdates = true;
    updImpressaoCartaFrete = new TUpdateSQL(this);
    updImpressaoCartaFrete->SetName("updImpressaoCartaFrete");
    updImpressaoCartaFrete->InsertSQL.SetText(
        "INSERT INTO kodru_fis.cte_carta_frete_emissao (id_cte_carta_frete_emissao, id_cte_carta_frete, usuario, data) "
        "VALUES (:id_cte_carta_frete_emissao, :id_cte_carta_frete, :usuario, :data)");
    // The OLD_ parameters carry the values the row had when it was read, so the row is still found
    // if its key is edited.
    updImpressaoCartaFrete->ModifySQL.SetText(
        "UPDATE kodru_fis.cte_carta_frete_emissao SET id_cte_carta_frete_emissao = :id_cte_carta_frete_emissao, "
        "id_cte_carta_frete = :id_cte_carta_frete, usuario = :usuario, data = :data "
        "WHERE id_cte_carta_frete_emissao = :OLD_id_cte_carta_frete_emissao AND id_cte_carta_frete = :OLD_id_cte_carta_frete");
    updImpressaoCartaFrete->DeleteSQL.SetText(
        "DELETE FROM kodru_fis.cte_carta_frete_emissao WHERE id_cte_carta_frete_emissao = :OLD_id_cte_carta_frete_emissao");
    qryImpressaocartaFrete->SetUpdateObject(updImpressaoCartaFrete);
    qryImpressaocartaFrete->AfterInsert = [this](TDataSet* d) { qryImpressaocartaFreteAfterInsert(d); };
    qryImpressaocartaFrete->AfterPost = [this](TDataSet* d) { qryImpressaocartaFreteAfterPost(d); };
}

// Runs inside Insert, before registrarEmissaoCartaFrete sets the keys, so each new emission
// carries its user and the server's time without the caller giving them.
void TCartaFreteEdoc::qryImpressaocartaFreteAfterInsert(TDataSet* d) {
    d->FieldByName("USUARIO")->SetAsString(UsuarioAtual());
    d->FieldByName("DATA")->SetAsDateTime(DataHoraServidor());
}

// the cached insert reaches the table at once
void TCartaFreteEdoc::qryImpressaocartaFreteAfterPost(TDataSet*) {
    qryImpressaocartaFrete->ApplyUpdates();
    // Clears the applied row from the cache, so that the next post does not send it again.
    qryImpressaocartaFrete->CommitUpdates();
}

void TCartaFreteEdoc::ppDetailBand7BeforePrint() {
    // the logo is looked up once
    if (Logos[0]->Visible() && Logos[0]->Tag() == 0) {
        // Marked before the attempt, so a failed lookup is not repeated for every row; the letter
        // then prints without a logo.
        for (TReportImage* l : Logos) l->SetTag(1);
        try {
            TBytes logo = LogotipoEmpresa();
            for (TReportImage* l : Logos) l->SetPicture(logo);
        } catch (const std::exception&) {
        }
    }
    // the documents carried: their numbers, else the number inside their keys
    std::string documentos;
    if (TDataSet* d = ppCartaFrete->DataSet(); d && d->Active() && !d->IsEmpty()) {
        // In the 44-digit NF-e key the invoice number takes positions 26 to 34, after state, year
        // and month, CNPJ, model and series. It is taken with its leading zeros, while
        // numero_documento is used as stored.
        QueryPtr q = Consulta("SELECT NVL(d.numero_documento, SUBSTR(d.nfe_chave_acesso, 26, 9)) documento "
                              "FROM kodru_fis.cte_documento d WHERE d.id_cte = :id_cte ORDER BY d.id_cte_documento");
        q->ParamByName("id_cte")->SetValue(d->FieldByName("ID_CTE")->Value());
        q->Open();
        // Numbers are joined by commas alone: 120 and 121 give "120,121".
        for (; !q->Eof(); q->Next()) documentos += (documentos.empty() ? "" : ",") + q->Fields[0]->AsString();
    }
    // Set even when the text is empty, so a CT-e without documents does not show those of the
    // previous row.
    for (TReportLabel* l : Documentos) l->SetCaption(documentos);
}

// Marks or clears all three copies at once. The state stays on the labels between prints, so each
// path must set it anew.
void TCartaFreteEdoc::semValor(bool visivel) {
    for (TReportLabel* l : {pplblSemValor1, pplblSemValor2, pplblSemValor3}) l->SetVisible(visivel);
}

// Chooses the notices and titles once per print, from the first row. Both branches set each text
// they share, because the same report may print first letters and then reprints in one run, and
// leftovers from the other case would show.
void TCartaFreteEdoc::ppCartaFreteBeforePrint() {
    TDataSet* dados = ppCartaFrete->DataSet();
    dados->First();
    // Trimmed, so a CIOT of blanks counts as none.
    const std::string ciot = Trim(Txt(dados, "REGISTRO_CIOT"));
    if (!ciot.empty()) {
        // With a CIOT the three copies carry the same notice; without one, each copy has its own.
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
    // When the issuer's parameter asks for the header to be removed, it is still shown on letters
    // with a CIOT. Without the parameter, visibility is left as it is.
    if (verificarCabecalhoCartaFrete()) configurarCabecalhoCartaFrete(!ciot.empty());
}

// True when the issuer has the parameter set to 1; a missing row, a null or another value means
// no. It relies on emitente_, which imprimeCartaFrete sets while it goes through the selection.
bool TCartaFreteEdoc::verificarCabecalhoCartaFrete() {
    QueryPtr q = Consulta("SELECT p.retirar_cabecalho_carta_frete FROM kodru_ven.Parametros p "
                          "WHERE p.sequencial_transportadora = :sequencial_transportadora "
                          "AND p.retirar_cabecalho_carta_frete = 1");
    q->ParamByName("sequencial_transportadora")->SetAsFloat(emitente_);
    q->Open();
    return !q->IsEmpty();
}

void TCartaFreteEdoc::configurarCabecalhoCartaFrete(bool mostra) {
    for (TReportImage* l : Logos) l->SetVisible(mostra);
    for (TReportPrintable* p : Cabecalho) p->SetVisible(mostra);
    for (TReportLabel* l : {ppLabel153, ppLabel218, ppLabel278}) l->SetVisible(mostra);
    pplblcontrato->SetVisible(false);
}

// Points the single layout at the query to be printed, then prints it or opens the preview. The
// flag has the method's own name, which is why callers with the same parameter write
// this->imprimir.
void TCartaFreteEdoc::imprimir(TQuery* dados, bool imprimir) {
    // The fields are built without a data set, so each one among this object's components is bound
    // here; a field left out would go on reading the query printed before.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* t = dynamic_cast<TReportDBText*>(Components(i))) t->SetDataSet(dados);
    ppCartaFrete->SetDataSet(dados);
    if (imprimir)
        ppCartaFrete->Print(false);
    else
        ExecutaPreview(Owner() ? Owner() : this, *ppCartaFrete);
}

// Adds one emission row for a letter. This row is what makes imprimeCartaFrete treat the CT-e as
// already issued in later runs.
void TCartaFreteEdoc::registrarEmissaoCartaFrete(double sequencial) {
    TQuery* q = qryImpressaocartaFrete;
    // Opened for the first letter and then kept open. Later letters only insert, and each insert
    // carries its own letter number, so the parameter need not change.
    if (!q->Active()) {
        q->ParamByName("sequencial_carta_frete")->SetAsFloat(sequencial);
        q->Open();
    }
    q->Insert();
    q->FieldByName("ID_CTE_CARTA_FRETE_EMISSAO")->SetAsFloat(ProximaSequencia("KODRU_FIS.SQ_CTE_CARTA_FRETE_EMISSAO"));
    q->FieldByName("ID_CTE_CARTA_FRETE")->SetAsFloat(sequencial);
    // Post fires the AfterPost handler, which writes the row at once.
    q->Post();
}

// Expects the selection to have SITUACAO, NUMERO_DOCUMENTO and ID_CTE; FORMA_EMISSAO may be
// absent.
void TCartaFreteEdoc::imprimeCartaFrete(TDataSet* sel, bool imprimir) {
    // Both lists are emptied first, so CT-es from an earlier run cannot be printed with this
    // selection.
    LimpaClausulaIn(5);
    LimpaClausulaIn(6);
    if (sel->IsEmpty()) {
        MessageDlg("Nenhum Documento Selecionado para ser Impresso!", mtWarning, {mbOK});
        return;
    }
    for (sel->First(); !sel->Eof(); sel->Next()) {
        TField* forma = sel->FindField("FORMA_EMISSAO");
        // A CT-e whose situation is not "A" is refused when FORMA_EMISSAO is absent, null or 1;
        // any other value lets it through. A refused one only gets a warning, and the rest of the
        // selection goes on.
        if (Txt(sel, "SITUACAO") != "A" && (!forma || forma->IsNull() || forma->AsInteger() == 1)) {
            MessageDlg("O CT-e " + Txt(sel, "NUMERO_DOCUMENTO") + " Não esta com situação Autorizada! Por favor Verifique.",
                       mtWarning, {mbOK});
            continue;
        }
        const Variant id = sel->FieldByName("ID_CTE")->Value();
        const Variant emitente = BuscaValor("KODRU_FIS.CTE", "ID_ENTIDADE_EMITENTE", "ID_CTE", "", id);
        // A CT-e without an issuer sets 0 in place of the previous one's number.
        emitente_ = emitente.IsNullOrEmpty() ? 0 : emitente.AsFloat();
        QueryPtr e = Consulta("SELECT COUNT(*) FROM kodru_fis.cte_carta_frete f, kodru_fis.cte_carta_frete_emissao e "
                              "WHERE f.id_cte = :id_cte AND e.id_cte_carta_frete = f.sequencial_carta_frete");
        e->ParamByName("id_cte")->SetValue(id);
        e->Open();
        // The choice is made per CT-e, not per letter: one recorded emission of any of its letters
        // sends the whole CT-e to list 5.
        InsereClausulaIn(e->Fields[0]->AsInteger() > 0 ? 5 : 6, id);
    }
    // Closed and reopened because an open query would keep the rows of the former lists. Both are
    // opened before any emission is recorded, so the letters printed for the first time below are
    // not asked about as reprints in the same run.
    Q_CartaFreteImpressa->Close();
    Q_CartaFreteImpressa->Open();
    Q_CartaFrete->Close();
    Q_CartaFrete->Open();
    if (!Q_CartaFrete->IsEmpty()) {
        // Recorded before the output and for a preview as well, so a letter that was only
        // previewed counts as issued the next time.
        for (Q_CartaFrete->First(); !Q_CartaFrete->Eof(); Q_CartaFrete->Next())
            registrarEmissaoCartaFrete(Q_CartaFrete->FieldByName("SEQUENCIAL_CARTA_FRETE")->AsFloat());
        // a first print is a full-value letter
        semValor(false);
        this->imprimir(Q_CartaFrete, imprimir);
    }
    // A mixed selection gives two outputs, the first prints and then the reprints, which the user
    // can still decline without affecting the former.
    if (!Q_CartaFreteImpressa->IsEmpty()) controlarReimpressaoCartaFrete(imprimir);
}

// Decides how letters already issued come out. Users listed in Parametros_Usuario_2via are asked
// and may choose full value; the others are not asked and get the "Sem Valor" mark.
void TCartaFreteEdoc::controlarReimpressaoCartaFrete(bool imprimir) {
    QueryPtr d = Consulta("SELECT 1 FROM KODRU_FIS.Parametros_Usuario_2via WHERE usuario = trim(user)");
    d->Open();
    if (d->IsEmpty()) {
        // This path records no emission, since the copy has no value.
        semValor(true);
        imprimirCartaFreteImpressa(imprimir);
        return;
    }
    std::string numeros;
    for (Q_CartaFreteImpressa->First(); !Q_CartaFreteImpressa->Eof(); Q_CartaFreteImpressa->Next())
        numeros += (numeros.empty() ? "" : ", ") +
                   FormatFloat("#0", Q_CartaFreteImpressa->FieldByName("NUMERO_CARTA_FRETE")->AsFloat());
    // The dialog has no owner, so the pointer frees it on every way out, including a refusal or an
    // exception.
    std::unique_ptr<TF_ReimpressaoCartaFrete, TComponentFree> caixa(new TF_ReimpressaoCartaFrete(nullptr));
    caixa->LblMensagem->SetCaption("Carta Frete  Nº [" + numeros + "] já impressa.\rDeseja reimprimir?");
    // Anything but Sim, closing the window included, ends here with nothing printed or recorded.
    if (caixa->ShowModal() != mrYes) return;
    if (caixa->CheckRascunho->Checked()) {
        semValor(true);
    } else {
        semValor(false);
        // A full-value reprint counts as a new emission, so it is recorded just like a first
        // print; the draft above leaves no record.
        for (Q_CartaFreteImpressa->First(); !Q_CartaFreteImpressa->Eof(); Q_CartaFreteImpressa->Next())
            registrarEmissaoCartaFrete(Q_CartaFreteImpressa->FieldByName("SEQUENCIAL_CARTA_FRETE")->AsFloat());
    }
    imprimirCartaFreteImpressa(imprimir);
}

void TCartaFreteEdoc::imprimirCartaFreteImpressa(bool imprimir) { this->imprimir(Q_CartaFreteImpressa, imprimir); }

// Asks the database package for the entry invoice of each letter that has none yet.
void TCartaFreteEdoc::geraNotaEntradaCartaFrete() {
    // A letter is asked for its invoice whether it printed first or again: the carrier's
    // service is never booked twice.
    for (TQuery* q : {Q_CartaFrete, Q_CartaFreteImpressa}) {
        // A query still open from printing is walked again from its first row; a closed one is
        // opened and reads the lists as they stand at that moment.
        if (!q->Active()) q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const Variant carta = q->FieldByName("SEQUENCIAL_CARTA_FRETE")->Value();
            // The check is made on the letter's number, while the procedure below takes the CT-e's
            // id. It runs again for every row, so an invoice stored earlier in this same loop is
            // also seen.
            if (!BuscaValor("KODRU_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_CARTA_FRETE", "", carta)
                     .IsNullOrEmpty())
                continue;
            QueryPtr p = Consulta("BEGIN\n  KODRU_FIS.PKG_CTE.gerar_nota_entrada_carta_frete(:id_cte);\nEND;");
            p->ParamByName("id_cte")->SetAsFloat(q->FieldByName("ID_CTE")->AsFloat());
            p->ExecSQL();
        }
    }
}
