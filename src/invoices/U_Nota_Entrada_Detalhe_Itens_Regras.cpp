// The checks of an inbound item before it is posted, the completions the item editor also asks
// for and the item's cost-object balance, over any item row and its header.

#include <utility>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/invoice_items/LinhaItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "src/invoice_items/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Patrimonio.h"
#include "src/invoice_items/U_ValidaImpostoItem.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Retencoes.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

using namespace nota_entrada_detalhe;

// Off unless a caller sets it. While it is on, refusals marked batch raise an exception in place
// of their dialog, so an unattended run gets an error it can catch rather than a window waiting
// for a click.
bool ImportacaoAutomatica = false;

namespace {

const char* const kMultiCTe = "Multi CTe importado com inconsistências.";

// A refusal of the item checks; marked batch, it raises instead while the Multi-CTe import runs.
[[noreturn]] void Refusa(const std::string& Mensagem, TMsgDlgType Tipo, TWinControl* Foco, bool Lote = true) {
    // Neither path returns: the batch one throws, the other ends in Recusa. Callers rely on this
    // and use the row after a check as if the condition had been met. Lote = false keeps the
    // dialog even while ImportacaoAutomatica is on.
    if (Lote && ImportacaoAutomatica) throw Exception(kMultiCTe);
    Recusa(Mensagem, Tipo, Foco && Foco->CanFocus() ? Foco : nullptr);
}

// The comparison is numeric, so this suits number columns only. In edit, Null and 0 count as
// equal: an old Null with a new 0 is not a change, while 0 to 5 is. In insert there is no old
// value, so whatever is not Null counts as changed, a 0 included. A missing column or another
// dataset state answers false.
bool Mudou(TDataSet* d, const std::string& campo) {
    TField* f = d->FindField(campo);
    if (!f || d->State() != dsEdit) return f && d->State() == dsInsert && !f->IsNull();
    Variant o = f->OldValue(), n = f->Value();
    double a = o.IsNullOrEmpty() ? 0 : o.AsFloat(), b = n.IsNullOrEmpty() ? 0 : n.AsFloat();
    return a != b;
}

double Numero(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }
// The header's category's column (Null as 0), read once per walk while the closing re-posts the items.
double NumCategoria(TDataSet* cab, const char* coluna) {
    return Numero(BuscaNoPasseio("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", coluna, "SEQUENCIAL_CATEGORIA_ENTRADA",
                                 cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value()));
}

// A column of the item's ICMS situation (empty without the situation).
std::vector<Variant> SituacaoIcms(TDataSet* d, std::string_view coluna) {
    // One column is asked for, so the answer holds one value or nothing. Callers must test empty()
    // before they read st[0].
    return CamposNoPasseio("KODRU_FIS.SITUACAO_TRIBUTARIA", "CODIGO_SITUACAO_TRIBUTARIA",
                           d->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->Value(), {coluna});
}

}  // namespace

// For example, with VALOR_TOTAL 1000, DESCONTO_NOTA 50, VALOR_FRETE 30, DESPESAS_ACESSORIAS 20, no
// VALOR_ICMS_ST and VALOR_ICMS_ST_RETIDO 40, the result is 1000 - 50 + 50 + 40 = 1040. With a
// VALOR_ICMS_ST of 10 the retained 40 stays out and the result is 1000.
double ValorItemRateio(TDataSet* Item, TDataSet* Cabecalho) {
    double valor = Num(Item, "VALOR_TOTAL");
    // The header decides whether the item's discount counts. If its DESCONTOS is zero, or its
    // products and services add up to nothing, a DESCONTO_NOTA still stored on the item is
    // ignored.
    if (Num(Cabecalho, "DESCONTOS") > 0 && Num(Cabecalho, "TOTAL_PRODUTOS") + Num(Cabecalho, "VALOR_SERVICO") > 0)
        valor -= Num(Item, "DESCONTO_NOTA");
    valor += Num(Item, "VALOR_FRETE") + Num(Item, "DESPESAS_ACESSORIAS");
    if (Num(Item, "VALOR_ICMS_ST") <= 0) valor += Num(Item, "VALOR_ICMS_ST_RETIDO");
    return valor;
}

void TRegrasItemEntrada::validaDadosImportacao() {
    struct Regra {
        const char* campo;
        const char* mensagem;
        const char* controle;
        bool numero;  // a zero counts as missing
    };
    // The order of the rows is the order in which the user is asked, and the first seven must stay
    // the fields of the declaration tab: the loop below tests i < 7 to decide whether to bring
    // that tab forward. A row added among them means raising that limit.
    static const Regra regras[] = {
        {"TIPO_DI", "Para nota de importação é necessário informar o Tipo DI!", "RGTipoDI", false},
        {"NUMERO_DI", "Para nota de importação é necessário informar o Número DI!", "DBEditNumeroDI", false},
        {"DATA_REGISTRO_DI", "Para nota de importação é necessário informar a Data Registro DI!", "DBDateRegistroDI", false},
        {"ID_ENTIDADE_EXPORTADOR", "Código do exportador incorreto ou não informado!", "DBEdtExportador", false},
        {"UF_DESEMBARACO", "Para nota de importação é necessário informar a UF Desembaraço!", "DBEdit66", false},
        {"LOCAL_DESEMBARACO", "Para nota de importação é necessário informar o Local Desembaraço!", "DBEditLocalDesembaraco", false},
        {"DATA_DESEMBARACO", "Para nota de importação é necessário informar a Data Desembaraco!", "DBDateDesembaraco", false},
        {"BASE_CALCULO_IMPORTACAO", "Para nota de importação é necessário informar a base de Cálculo do Imposto de Importação!",
         "DBEditBaseImportacao", true},
        {"DESPESAS_ADUANEIRAS", "Para nota de importação é necessário informar o valor de despesas aduaneiras!",
         "DBEditDespesasAduaneiras", true},
        {"IOF", "Para nota de importação é necessário informar o imposto sobre operações financeiras (IOF)!", "DBEditIOF", true},
    };
    for (size_t i = 0; i < std::size(regras); ++i) {
        const Regra& r = regras[i];
        // Text made only of blanks counts as missing, and so does a zero in the numeric rows, so
        // an import item whose IOF is really 0 is refused too.
        const bool falta = r.numero ? Num(d, r.campo) == 0 : Trim(Txt(d, r.campo)).empty();
        if (!falta) continue;
        TWinControl* foco = nullptr;
        if (it) {
            // The declaration's fields: bring its tab forward where the user types them.
            if (i < 7) {
                it->TS_Importacao->SetTabVisible(true);
                it->PageControl1->SetActivePage(it->TS_Importacao);
                if (it->Importacao) it->Importacao->PageControl2->SetActivePage(it->Importacao->TabSheet3);
            }
            // The control is looked up by name at run time. If a name in the table matches no
            // window control of the item editor, the cast gives null and the message is shown
            // without moving the focus.
            foco = dynamic_cast<TWinControl*>(it->FindComponent(r.controle));
        }
        Refusa(r.mensagem, mtWarning, foco, false);
    }
}

double TRegrasItemEntrada::Nota() const { return Num(cab, "SEQUENCIAL_NOTA_ENTRADA"); }

// The order of the steps matters. Selection ticks and rows without material leave first, the cost
// and tax recalculation comes before the checks that read its results, and Completa comes before
// the checks that need the ST values it has normalised. The function either returns with the row
// ready to write or leaves by an exception, possibly with some columns already filled in.
void TRegrasItemEntrada::AntesDeGravar() {
    TEstadoItens& E = *estado;
    if (Txt(d, "UTILIZACAO").empty()) Poe(d, "UTILIZACAO", Variant("C"));
    // A tick of the selection box records only the selection.
    if (TField* s = d->FindField("SELECIONADO"))
        if (!s->IsNull() && d->State() == dsEdit && VarToStr(s->OldValue()) != VarToStr(s->Value())) return;
    if (E.vSelecao || Nulo(d, "CODIGO_MATERIAL")) return;

    // The stock quantity must be positive only if the category moves stock, requires a purchase
    // order or is an expense contract, and is neither a complement nor an ICMS transfer. So with
    // Estoque = 1 a quantity of 0 is refused, but it passes once the category has NOTA_COMPLEMENTO
    // = 1.
    if (Num(d, "QUANTIDADE_UND") <= 0 && (E.Estoque != 0 || E.obriga_ordem_compra != 0 || E.contrato_despesa != 0) &&
        NumCategoria(cab, "NOTA_COMPLEMENTO") == 0 && NumCategoria(cab, "NOTA_TRANSFERENCIA_ICMS") == 0)
        Refusa("Quantidade de estoque deve ser maior que ZERO!\rVerifique a quantidade de compra ou o fator de conversão(Cadastro do "
               "Material) da unidade de medida informada!",
               mtError, (it ? it->DBEdit13 : nullptr));

    if (PaisNotaEntrada(cab) == 55) {
        double cfop = Num(d, "CODIGO_NATUREZA_OPERACAO");
        // The import flag is tested first, so an unattended run never calls the CFOP check.
        if (!ImportacaoAutomatica && !ValidaCFOPEntrada(cfop)) Abort();
        double diferido = Num(d, "ICMS_DIFERIDO");
        // Both ends are allowed: 0 and 100 pass, 100.5 and -1 do not.
        if (diferido > 100 || diferido < 0) {
            if (ImportacaoAutomatica) throw Exception(kMultiCTe);
            Application->MessageBox(diferido > 100 ? "Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!"
                                                   : "Atenção! O Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por favor "
                                                     "verifique!",
                                    "Atenção", MB_ICONERROR | MB_OK);
            Abort();
        }
        // The item editor's checks read its own fields: only while it shows this row.
        if (it && it->Visible() && it->MainTable == d) {
            std::string categoria = Txt(cab, "SEQUENCIAL_CATEGORIA_ENTRADA");
            // The chain stops at the first check that fails, so the user deals with one problem at
            // a time and the later checks do not run for that post.
            if (!ValidaBaseCreditoCFOP(it->DBText14, cfop, Num(d, "CODIGO_BASE_CREDITO")) ||
                !ValidaTipoCreditoCFOP(it->DBText15, cfop, Num(d, "CODIGO_TIPO_CREDITO")) ||
                !ValidaSituacaoTributariaICMS(Txt(d, "CODIGO_SITUACAO_TRIBUTARIA"), true, it->DBEdit4, E.NFE_transferenciaICMS,
                                              it->DBEdit44, nullptr, categoria, 0) ||
                !ValidaSituacaoTributariaIPI(Txt(d, "SITUACAO_TRIBUTARIA_IPI"), true, it->DBEdit5, it->DBEdit48, nullptr) ||
                !ValidaSituacaoTributariaPisCofins(Txt(d, "SITUACAO_TRIBUTARIA_PIS"), true, it->DBEdit53, it->DBEdit56, it->DBEdit54,
                                                   it->DBEdit57, nullptr, nullptr) ||
                !ValidaPisCofinsPessoaFisica(Txt(d, "SITUACAO_TRIBUTARIA_PIS"), Num(cab, "CODIGO_FORNECEDOR")))
                Abort();
        }
    }

    // The item's CIAP parcels and its assets: the item editor's while it works on this row; the
    // closing's re-post reads the row itself.
    const bool editor = !postagem && it && it->MainTable == d;
    // A posting context takes precedence over an open item editor. With neither of them at hand,
    // the parcel, asset and recalculation steps are skipped and the row keeps the values it came
    // with.
    if (editor) {
        if (!it->validaSomaParcelaCIAPBem()) Abort();
        // A row being edited has its asset data brought up to date. A new one goes through
        // GerarBem, whose false answer cancels the post.
        if (d->State() == dsEdit) it->atualizaDadosBemPatrimonio();
        else if (d->State() == dsInsert && !it->GerarBem()) Abort();
    } else if (postagem && !ValidaCiapEBensLinha(TLinhaItem(d, cab, postagem->campos), *postagem)) {
        Abort();
    }

    if (Txt(d, "UF_DESEMBARACO") == "EX") {
        if (it) {
            it->TS_Importacao->SetTabVisible(true);
            it->PageControl1->SetActivePage(it->TS_Importacao);
        }
        Refusa("UF do desembaraço deve ser diferente de EX!", mtWarning, nullptr);
    }

    if (editor) {
        // This runs before the cost-object balance and the test for a negative VALOR_UNITARIO, so
        // both read the row as the recalculation leaves it. The posting branch does its own
        // version at the same point for the same reason.
        it->Valor_Unitario(nullptr);
        it->verifica_situacao(Txt(d, "CODIGO_SITUACAO_TRIBUTARIA"), Txt(d, "SITUACAO_TRIBUTARIA_IPI"), Txt(d, "SITUACAO_TRIBUTARIA_PIS"),
                              false, false, false, false, false, false, false, false, false, false, false);
    } else if (postagem) {
        CustoESituacaoLinha(TLinhaItem(d, cab, postagem->campos), *postagem);
    }

    // The balance is checked if the category asks for cost objects per item or the item itself is
    // a direct application. The category is tested first, and the balance query runs only when one
    // of the two holds.
    if ((NumCategoria(cab, "OBJETO_CUSTO_ITEM_NOTA_ENTRADA") == 1 || Num(d, "APLICACAO_DIRETA") == 1) && !Verifica_RateioItem()) {
        // A row that was only being browsed is put in edit before the abort, so that a refusal
        // leaves it open for correction.
        if (d->State() == dsBrowse) d->Edit();
        Abort();
    }

    // Some item queries do not carry this column, hence the FindField test. When the code is Null,
    // its description and id are cleared with it, so the row cannot keep those of an earlier
    // choice.
    if (d->FindField("CODIGO_AGREGADO")) {
        if (Nulo(d, "CODIGO_AGREGADO")) {
            Poe(d, "DESC_AGREGADO", Variant(""));
            Poe(d, "ID_AGREGADO", Variant::Null());
        } else if (editor) {
            it->Patrimonio->DBEdit35Exit();
        } else if (postagem) {
            AgregadoLinha(TLinhaItem(d, cab, postagem->campos));
        }
    }

    if (NumCategoria(cab, "IMPORTACAO") == 1) validaDadosImportacao();

    if (Num(d, "VALOR_UNITARIO") < 0)
        Refusa("O Custo Médio Unitário não pode ficar negativo!  Por favor, verifique se o o valor de desconto do item não está maior que o "
               "Total de Produtos/Serviços!",
               mtWarning, nullptr);

    // Completa can refuse as well. It settles the ST amounts that OperacaoSTDief receives further
    // down, so it has to stay ahead of that call.
    Completa();

    // Cleared for each item, otherwise the weight break found for one material would excuse the
    // next one from the box quantity check.
    E.quebraPeso = 0;
    if (E.solicita_boletim_ocorrencia == 1) {
        // The outer join keeps a report that has no return reason: its item is still found, with
        // QUEBRA_PESO 0. An empty result therefore means that the material is not among the items
        // of the reports tied to this invoice.
        TConsultaTemp q("SELECT /*PRG #1754*/ NVL(M.QUEBRA_PESO, 0) QUEBRA_PESO FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B,"
                        " KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI, KODRU_VEN.PRODUTO P, KODRU_VEN.MOTIVO_DEVOLUCAO_VENDA M"
                        " WHERE BI.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV AND P.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO"
                        "   AND M.CODIGO_MOTIVO_DEVOLUCAO_VENDA(+) = B.CODIGO_MOTIVO_DEVOLUCAO_VENDA AND B.SEQUENCIAL_NOTA_ENTRADA = :NOTA"
                        "   AND P.CODIGO_MATERIAL = :MATERIAL",
                        {{"NOTA", Variant(Nota())}, {"MATERIAL", d->FieldByName("CODIGO_MATERIAL")->Value()}});
        if (q.q->IsEmpty()) Refusa("O Material deverá pertencer ao Boletim de Ocorrência selecionado! ", mtError, nullptr);
        E.quebraPeso = static_cast<int>(Num(q.q, "QUEBRA_PESO"));
    }

    if (Num(d, "GERAR_CIAP_BEM") != 1) {
        Poe(d, "VALOR_ORIGINAL_CIAP_BEM", Variant(0));
    } else if (it && it->MainTable == d) {
        // The mode lives in the item editor, not in the row, so without an editor on this row the
        // stored original value is left as it is.
        const std::string modo = it->Patrimonio->vOperacaoControlePatrimonial;
        if (modo == "A" || modo == "R") {
            Poe(d, "VALOR_ORIGINAL_CIAP_BEM", d->FieldByName("VALOR_BASE_CIAP_BEM")->Value());
        } else if (modo == "T") {
            if (Num(d, "VALOR_ORIGINAL_CIAP_BEM") == 0) Refusa("Por Favor Informe o Valor Original do CIAP!", mtError, nullptr, false);
            // With fewer than 48 parcels the original value must be greater than the base. With 36
            // parcels and a base of 1000, an original value of 1000 is refused and 1500 passes;
            // with 48 parcels the two are not compared.
            if (Num(d, "NUMERO_PARCELA_CIAP_BEM") < 48 && Num(d, "VALOR_BASE_CIAP_BEM") >= Num(d, "VALOR_ORIGINAL_CIAP_BEM")) {
                MessageDlg("O Valor Original do CIAP tem que ser maior que o Valor Base do Ciap, pois a Quantidade de Parcelas é menor "
                           "que 48. Por Favor Verifique!",
                           mtError, TMsgDlgButtons{mbOK});
                // The rejected value is wiped before the abort, so in this mode the next post
                // stops at the request for the original value until a new one is typed.
                Poe(d, "VALOR_ORIGINAL_CIAP_BEM", Variant(0));
                Abort();
            }
        }
    }

    if (Num(d, "IMPRIME_OBS_LIVROS") == 1)
        for (const char* c : {"IMPRIME_OBS_CST_ICMS_NOTA", "IMPRIME_OBS_ALIQUOTA_ICMS", "IMPRIME_OBS_ALIQUOTA_REDUCAO",
                              "IMPRIME_OBS_BASE_CALCULO_ICMS", "IMPRIME_OBS_VALOR_ICMS"})
            if (Nulo(d, c))
                Refusa("Após marcar a opção \"Imprime na OBS. dos Livros\" é obrigatório preencher os campos referente ao ICMS da nota do "
                       "fornecedor!",
                       mtError, nullptr, false);

    // This reads the weight break set above, so it cannot move ahead of the report query. A weight
    // break makes the box quantity optional. So does vInformarQtdeAuxMovEstoque = 1 when
    // SQLItemPedidoBO returns no row for the invoice.
    if (E.quebraPeso == 0 && E.utilizaQuantidadeCaixa == 1 && Num(d, "QUANTIDADE_CAIXA") <= 0) {
        bool dispensa = false;
        if (E.vInformarQtdeAuxMovEstoque == 1) {
            TConsultaTemp p(SQLItemPedidoBO(), {{"NOTA", Variant(Nota())}});
            dispensa = p.q->IsEmpty();
        }
        if (!dispensa)
            Refusa(E.solicita_boletim_ocorrencia == 1
                       ? "Não é permitido informar \"Quantidade Caixas / Peças\" igual a zero se o Motivo da Devolução informado neste Item "
                         "do B.O. não estiver configurado como Quebra de Peso! "
                       : "A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!",
                   mtError, nullptr, false);
    }

    std::string almoxarifado =
        ValidaAlmoxarifadoItem(Num(d, "CODIGO_ALMOXARIFADO"), Num(cab, "CODIGO_EMPRESA"), Num(d, "CODIGO_MATERIAL"), Nota());
    // The function has already shown why it refused, so there is only the post left to cancel.
    if (almoxarifado.empty()) Abort();
    Poe(d, "NOME_ALMOXARIFADO", Variant(almoxarifado));

    double intermediador = Num(d, "IMPORT_TIPO_INTERMEDIADOR");
    if ((intermediador == 2 || intermediador == 3) && Nulo(d, "IMPORT_ID_ENTIDADE_INTER"))
        Refusa("Campo Intermediador não informado.(Aba Importação / Intermediador) \rPor favor, verifique!", mtWarning, nullptr, false);

    if (E.vRealizaApontamentoRetornoNotaRemessa == 1) {
        if (Num(d, "SEQUENCIAL_NOTA_SAIDA") == 0)
            Refusa("Operação não permitida! A Categoria Nota Entrada está configurada para Realizar apontamento de Retorno por Nota de "
                   "Remessa, portanto, torna-se obrigatório o preenchimento da Nota Remessa!",
                   mtError, (it ? it->edtNotaRemessa : nullptr), false);
    } else {
        // If the category does not ask for the remittance invoice, a link left in the row is
        // removed rather than written.
        Poe(d, "SEQUENCIAL_NOTA_SAIDA", Variant::Null());
    }

    // The code is derived again only when the CFOP changed and the user did not change the code in
    // the same post. On a new row, an OPERACAO_ST_DIEF that is already filled in counts as changed
    // and is kept.
    if (Mudou(d, "CODIGO_NATUREZA_OPERACAO") && !Mudou(d, "OPERACAO_ST_DIEF"))
        Poe(d, "OPERACAO_ST_DIEF", OperacaoSTDief("'DE','FE'", Num(d, "VALOR_ICMS_ST") + Num(d, "VALOR_ICMS_ST_RETIDO"),
                                                  Num(d, "CODIGO_NATUREZA_OPERACAO")));

    if (!Nulo(d, "CODIGO_SITUACAO_TRIBUTARIA")) {
        auto st = SituacaoIcms(d, "CODIGO_TIPO_REDUCAO");
        if (st.empty()) Refusa("Código Situação Tributária ICMS inválido!", mtError, nullptr);
        // A situation whose reduction type is above 0 needs a reduction rate. An item without a
        // situation skips this block, while a code not found in the table is refused as invalid.
        if (Numero(st[0]) > 0 && Num(d, "REDUCAO_ICMS") == 0)
            Refusa("Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é necessário informar a Aliquota de Redução.", mtError,
                   (it ? it->DBEdit16 : nullptr));
    }

    if (Txt(cab, "FORMA_CALCULO_DIFAL") == "D" && Num(d, "DIFERENCIAL_ALIQUOTA") > 0 && Num(d, "ALIQUOTA_ICMS_INTERNO") <= 0)
        Refusa("Atenção! Para Forma de Base Calculo Dupla é necessário Informar a Aliquota Interna referente ao Diferencial de Alíquota.",
               mtError, (it ? it->DBEdit37 : nullptr));
}

// Reached from AntesDeGravar and also alone through BeforePostItemEntrada, so it must not depend
// on the checks that come before it on the posting path. It overwrites columns of the row, which
// therefore has to be in edit or insert.
void TRegrasItemEntrada::Completa() {
    {
        // A converted quantity is used only when it is above zero; otherwise QUANTIDADE takes the
        // row's QUANTIDADE_CONVERSAO.
        const double convertida = QuantidadeConvertidaDaLinha(Nota(), *d);
        Poe(d, "QUANTIDADE", convertida > 0 ? Variant(convertida) : d->FieldByName("QUANTIDADE_CONVERSAO")->Value());
    }
    // The stored batches are compared only for an item being edited. A new one, or one the editor
    // is still adding, may not have its batches yet.
    if (Txt(d, "UTILIZA_LOTE_VALIDADE") == "S" && d->State() == dsEdit && !(it && it->ClickAdiciona)) {
        TConsultaTemp l("SELECT /*PRG #1754*/ NVL(SUM(QUANTIDADE), 0) FROM KODRU_MAT.LOTE_VALIDADE WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
                        {{"I", d->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->Value()}});
        // The comparison is exact and no batches sum to 0, so an item of 10 with batches adding up
        // to 9.5, or with none, does not match.
        if (l.q->Fields[0]->AsFloat() != Num(d, "QUANTIDADE_UND")) {
            if (!ImportacaoAutomatica) Recusa("Quantidade da Nota divergente da Quantidade do Lote!", mtError);
            // The Multi-CTe import logs the inconsistency for its row and goes on.
            if (LogMultiCTe) LogMultiCTe(kMultiCTe);
        }
    }
    if (NumCategoria(cab, "RESSARCIMENTO_ST") == 0) {
        auto st = SituacaoIcms(d, "SUBSTITUICAO_TRIBUTARIA");
        auto recusaST = [&](const std::string& m, TWinControl* foco) {
            // The ST page is brought forward first because a control on a hidden page cannot take
            // the focus, and the CanFocus test below would then drop it.
            if (it) it->PageControl4->SetActivePage(it->TSICMSST);
            Recusa(m, mtError, foco && foco->CanFocus() ? foco : nullptr);
        };
        // The situation chooses which set of ST columns the item may carry. With substitution,
        // base, rate and value are all required and the retained format, base and rates are
        // cleared. Otherwise, also when the situation is not found, the item's own base and rates
        // are cleared and the format rules apply.
        if (!st.empty() && Numero(st[0]) == 1) {
            if (Num(d, "BASE_CALCULO_ICMS_ST") == 0)
                recusaST("Informe Base Calculo ICMS ST ", it ? it->DbEdtBaseCalculoAproveitamentoICMSST : nullptr);
            if (Num(d, "ALIQUOTA_ICMS_ST") == 0) recusaST("Informe Aliquota ICMS ST ", it ? it->DbEdtAliquotaAproveitamentoICMSST : nullptr);
            if (Num(d, "VALOR_ICMS_ST") == 0) recusaST("Informe Valor ICMS ST ", it ? it->DbEdtValorAproveitamentoICMSST : nullptr);
            Poe(d, "FORMATO_ICMS_ST_RETIDO", Variant::Null());
            for (const char* c : {"BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO"}) Poe(d, c, Variant(0));
        } else {
            for (const char* c : {"BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST"}) Poe(d, c, Variant(0));
            double formato = Num(d, "FORMATO_ICMS_ST_RETIDO");
            // Format 2 drops VALOR_ICMS_ST and relies on the retained columns. For instance, a
            // value of 50 with no format is refused by the next test, while with format 2 it
            // becomes 0 and the retained base, rate and value must all be filled in.
            if (formato == 2 || Nulo(d, "VALOR_ICMS_ST")) Poe(d, "VALOR_ICMS_ST", Variant(0));
            if (Num(d, "VALOR_ICMS_ST") > 0 && formato != 1 && formato != 2)
                recusaST("Quando ICMS ST Sem Aproveitamento de Crédito e for informado o valor de ICMS ST, é Obrigatório Informar o Formato!",
                         nullptr);
            if (formato == 2 && (Num(d, "BASE_CALCULO_ICMS_ST_RETIDO") == 0 || Num(d, "ALIQUOTA_ICMS_ST_RETIDO") == 0))
                recusaST("Quando ICMS ST Sem Aproveitamento de Crédito e Formato ICMS/ST Apurado no Momento da Entrada no Estabecimento, é "
                         "Obrigatório Informar Base de Calculo, Aliquota e Valor!",
                         nullptr);
            if ((formato == 1 || formato == 2) && Num(d, "VALOR_ICMS_ST_RETIDO") == 0)
                recusaST("Quando ICMS ST Sem Aproveitamento de Crédito e for informado o Formato, é Obrigatório Informar o valor de ICMS ST!",
                         nullptr);
        }
    }
    // COFINS takes its situation from PIS, so a different COFINS situation set in the row does not
    // survive the post.
    Poe(d, "SITUACAO_TRIBUTARIA_COFINS", d->FieldByName("SITUACAO_TRIBUTARIA_PIS")->Value());
    Poe(d, "ALIQUOTA_PIS", d->FieldByName("ALIQUOTA_PERCENTUAL_PIS")->Value());
    Poe(d, "ALIQUOTA_COFINS", d->FieldByName("ALIQUOTA_PERCENTUAL_COFINS")->Value());
    // The COFINS base follows the PIS base unless the row has a VALOR_ICMS_DESTACADO_NFE. In that
    // case the base already in the row is kept.
    if (Num(d, "VALOR_ICMS_DESTACADO_NFE") == 0) Poe(d, "BASE_CALCULO_COFINS", d->FieldByName("BASE_CALCULO_PIS")->Value());
}

// True lets the post go on, even after a warning has been shown; false makes AntesDeGravar cancel
// it. Both totals are compared as text with two decimals, so differences that disappear in
// rounding do not count: 100.004 and 100.00 match.
bool TRegrasItemEntrada::Verifica_RateioItem() {
    const char* mascara = "##,###,###,##0.00";
    // While the item editor has the item's cost lines open, they say which invoice, material and
    // warehouse are distributed (the item row may not carry them yet).
    auto* linhasAbertas = it ? dynamic_cast<TQuery*>(it->FindComponent("Q_Objeto_Custo_Empenho")) : nullptr;
    // A closed query is treated as absent, because its parameters need not belong to the item
    // being checked.
    if (linhasAbertas && !linhasAbertas->Active()) linhasAbertas = nullptr;
    Variant nota(Nota()), material = d->FieldByName("CODIGO_MATERIAL")->Value(), almoxarifado = d->FieldByName("CODIGO_ALMOXARIFADO")->Value();
    if (linhasAbertas) {
        nota = linhasAbertas->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
        material = linhasAbertas->ParamByName("MATERIAL")->Value();
        almoxarifado = linhasAbertas->ParamByName("ALMOXARIFADO")->Value();
    }
    // The sums have no grouping, so the query gives one row even when the item has no cost lines,
    // and the distributed total is then 0.
    TConsultaTemp r("SELECT /*PRG #1754*/ NVL(SUM(NVL(VALOR, 0)), 0) VALOR, NVL(SUM(NVL(QUANTIDADE_OS_MANUTENCAO, 0)), 0) QUANTIDADE "
                    "FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_MATERIAL = :M "
                    "AND CODIGO_ALMOXARIFADO = :A",
                    {{"N", nota}, {"M", material}, {"A", almoxarifado}});
    std::string distribuido = FormatFloat(mascara, Num(r.q, "VALOR"));
    // An item without merchandise value is accepted whatever its lines say, with a warning if it
    // has lines. The open query answers that when there is one; otherwise the stored lines are
    // counted by item key.
    if (Num(d, "VALOR_MERCADORIA") == 0) {
        bool comLinhas = false;
        if (linhasAbertas) {
            comLinhas = !linhasAbertas->IsEmpty();
        } else {
            TConsultaTemp linhas("SELECT COUNT(*) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
                                 {{"I", d->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->Value()}});
            comLinhas = linhas.q->Fields[0]->AsInteger() > 0;
        }
        if (comLinhas)
            MessageDlg("O total do rateio custo ( " + distribuido + " ) não confere com o \r\nvalor da nota ( 0,00 ) !", mtWarning,
                       TMsgDlgButtons{mbOK});
        return true;
    }
    std::string valor = Num(d, "VALOR_TOTAL") != 0 ? FormatFloat(mascara, ValorItemRateio(d, cab)) : std::string();
    if (valor != distribuido) {
        // With the import screen showing, a mismatch refuses without a message. Otherwise the user
        // is warned and the post continues.
        bool importacaoNaTela = ImportacaoNaTela && ImportacaoNaTela();
        if (!importacaoNaTela) {
            MessageDlg("O total do rateio custo ( " + distribuido + " ) não confere com o \r\nvalor da nota ( " + valor + " ) !", mtWarning,
                       TMsgDlgButtons{mbOK});
            return true;
        }
        return false;
    }
    double quantidade = Num(r.q, "QUANTIDADE");
    // The service order quantity matters only if the header requires it and its SITUACAO is not
    // "F". An item of 10 with 8 on its service orders is refused then, and this is reached only
    // once the values agree.
    if (Num(d, "QUANTIDADE_CONVERSAO") != quantidade && Num(cab, "EXIGE_OS_MNT_APLICACAO_DIRETA") == 1 && Txt(cab, "SITUACAO") != "F") {
        MessageDlg("A quantidade ( " + FormatFloat("0.####", quantidade) + " ) da ordem de serviço na distribuição não confere com a \r\n"
                   "quantidade do item ( " + FormatFloat("0.####", Num(d, "QUANTIDADE_CONVERSAO")) + " ) ! Por Favor verifique!",
                   mtError, TMsgDlgButtons{mbOK});
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the editor's items

TEstadoItens TItensNotaEntrada::EstadoDoEditor() const {
    // The rules work on a copy of the editor's flags, so what they write reaches the editor only
    // if the caller copies it back.
    TEstadoItens s;
    s.Estoque = E.Estoque;
    s.obriga_ordem_compra = E.obriga_ordem_compra;
    s.contrato_despesa = E.contrato_despesa;
    s.NFE_transferenciaICMS = E.NFE_transferenciaICMS;
    s.solicita_boletim_ocorrencia = E.solicita_boletim_ocorrencia;
    s.utilizaQuantidadeCaixa = E.utilizaQuantidadeCaixa;
    s.vInformarQtdeAuxMovEstoque = E.vInformarQtdeAuxMovEstoque;
    s.vRealizaApontamentoRetornoNotaRemessa = E.vRealizaApontamentoRetornoNotaRemessa;
    s.vSelecao = E.vSelecao;
    s.quebraPeso = E.quebraPeso;
    return s;
}

// The result keeps plain pointers to the row and to Estado, so it must not outlive the caller's
// local state. Its postagem stays null, which sends the rules down the item editor's branches.
TRegrasItemEntrada TItensNotaEntrada::Regras(TDataSet* d, TEstadoItens& Estado) {
    TRegrasItemEntrada r;
    r.d = d;
    r.cab = E.Cabecalho();
    r.estado = &Estado;
    r.it = item_;
    r.LogMultiCTe = LogMultiCTe;
    // Inside this class the name means the member callback, not the free function declared in the
    // header. It is looked up at each call, so a callback installed later still counts, and an
    // empty one means false.
    r.ImportacaoNaTela = [this] { return ImportacaoXMLNaTela && ImportacaoXMLNaTela(); };
    return r;
}

void TItensNotaEntrada::Q_Item_EntradaBeforePost(TDataSet* d) {
    TEstadoItens s = EstadoDoEditor();
    // Refusals leave by exception, so the weight break is handed back in a destructor, which runs
    // on both ways out. The guard is declared after s and so is destroyed while s still exists.
    struct Volta {
        TF_Nota_Entrada_Detalhe_Novo& e;
        TEstadoItens& s;
        ~Volta() { e.quebraPeso = s.quebraPeso; }
    } volta{E, s};
    Regras(d, s).AntesDeGravar();
}

// Nothing is copied back here because Completa does not touch the state. It works on the editor's
// own item query, whichever row is current there.
void TItensNotaEntrada::BeforePostItemEntrada() {
    TEstadoItens s = EstadoDoEditor();
    Regras(E.Q_Item_Entrada, s).Completa();
}

void TItensNotaEntrada::validaDadosImportacao() {
    TEstadoItens s = EstadoDoEditor();
    Regras(E.Q_Item_Entrada, s).validaDadosImportacao();
}

bool TItensNotaEntrada::Verifica_RateioItem() {
    TEstadoItens s = EstadoDoEditor();
    return Regras(E.Q_Item_Entrada, s).Verifica_RateioItem();
}

// ---------------------------------------------------------------- without the editor

TEstadoItens EstadoItensCategoria(const Variant& Categoria, bool MetodoM) {
    TEstadoItens s;
    // The names are positions in the column list passed below. Both must keep the same order, or a
    // flag would silently take the value of its neighbour.
    enum { ESTOQUE, OBRIGATORIO_ORDEM_COMPRA, CONTRATO_DESPESA, NOTA_TRANSFERENCIA_ICMS, SOLICITAR_BOLETIM_OCORRENCIA,
           EXIGE_ORDEM_ABASTECIMENTO, UTILIZA_QUANTIDADE_CAIXA, INFORMAR_QTDE_AUX_MOV_ESTOQUE, REALIZAR_APONTAMENTO_RET_REM };
    const std::vector<Variant> c = CamposCatalogo(
        "KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA", Categoria,
        {"ESTOQUE", "OBRIGATORIO_ORDEM_COMPRA", "CONTRATO_DESPESA", "NOTA_TRANSFERENCIA_ICMS", "SOLICITAR_BOLETIM_OCORRENCIA",
         "EXIGE_ORDEM_ABASTECIMENTO", "UTILIZA_QUANTIDADE_CAIXA", "INFORMAR_QTDE_AUX_MOV_ESTOQUE", "REALIZAR_APONTAMENTO_RET_REM"});
    // An unknown category gives the defaults, all zero, so the checks that depend on these flags
    // do not apply.
    if (c.empty()) return s;
    auto n = [&](int campo) { return static_cast<int>(Numero(c[static_cast<size_t>(campo)])); };
    s.Estoque = n(ESTOQUE);
    s.obriga_ordem_compra = n(OBRIGATORIO_ORDEM_COMPRA);
    s.NFE_transferenciaICMS = n(NOTA_TRANSFERENCIA_ICMS);
    s.utilizaQuantidadeCaixa = n(UTILIZA_QUANTIDADE_CAIXA);
    // The flag counts only under MetodoM. Left at 0, it takes away the exemption from the box
    // quantity check for invoices without order rows.
    s.vInformarQtdeAuxMovEstoque = MetodoM ? n(INFORMAR_QTDE_AUX_MOV_ESTOQUE) : 0;
    s.vRealizaApontamentoRetornoNotaRemessa = n(REALIZAR_APONTAMENTO_RET_REM);
    // The order group's first match wins: a report, a fuel order, then an expense contract.
    s.contrato_despesa = n(SOLICITAR_BOLETIM_OCORRENCIA) != 1 && n(EXIGE_ORDEM_ABASTECIMENTO) != 1 && n(CONTRATO_DESPESA) == 1;
    // solicita_boletim_ocorrencia stays 0 even if the category requests a report, so AntesDeGravar
    // skips the report query and the weight break stays 0. A category that has both the report and
    // the contract flags gets contrato_despesa = 0.
    return s;
}

std::string ValidaAlmoxarifadoItem(double codigo_almoxarifado, double codigo_empresa, double codigo_material, double nota) {
    // One active stock row read with the invoice's others is the answer; anything else is asked
    // by itself below, with its message.
    if (nota != 0)
        if (auto u = EstoqueUnicoNaNota(nota, codigo_empresa, codigo_material, codigo_almoxarifado); u && Trim(VarToStr(u->second)) == "S")
            return Trim(VarToStr(u->first));
    // The company is part of the condition, so a warehouse of another company gives no row, just
    // like a material with no stock row there.
    TConsultaTemp a("SELECT A.NOME, A.CODIGO_ALMOXARIFADO, E.ATIVO FROM KODRU_MAT.V_ALMOXARIFADO A, KODRU_MAT.ESTOQUE E "
                    "WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND A.CODIGO_EMPRESA = :EMPRESA "
                    "AND E.CODIGO_MATERIAL = :MATERIAL AND A.CODIGO_ALMOXARIFADO = :ALMOXARIFADO",
                    {{"EMPRESA", Variant(codigo_empresa)}, {"MATERIAL", Variant(codigo_material)}, {"ALMOXARIFADO", Variant(codigo_almoxarifado)}});
    // The stock row's flag is "S"/"N" (older rows carry 1/0).
    std::string ativo = Txt(a.q, "ATIVO");
    // "S" is accepted at once and "N" is ruled out before the flag is read as a number. For the
    // older rows, "1" is active and "0" is not.
    if (!a.q->IsEmpty() && (ativo == "S" || (ativo != "N" && Num(a.q, "ATIVO") != 0))) return Txt(a.q, "NOME");
    // A row that was found but not accepted is an inactive one; no row at all means the warehouse
    // does not match the company or the material. Both cases show their message and return an
    // empty name.
    if (!a.q->IsEmpty())
        MessageDlg("Operação não permitida! Almoxarifado " + FloatToStr(codigo_almoxarifado) + " desativado para o Material " +
                       FloatToStr(codigo_material) + "! Verifique o cadastro de Materiais!",
                   mtError, TMsgDlgButtons{mbOK});
    else
        MessageDlg("ATENÇÃO: O almoxarifado " + FloatToStr(codigo_almoxarifado) + " não pertence a empresa " + FloatToStr(codigo_empresa) +
                       ", ou não pertence ao material " + FloatToStr(codigo_material) + "! Por favor, verifique! ",
                   mtError, TMsgDlgButtons{mbOK});
    return {};
}
