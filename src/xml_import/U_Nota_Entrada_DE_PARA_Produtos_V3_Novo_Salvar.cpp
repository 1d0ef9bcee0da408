// The third generation's save rules: the checks before the transaction, the cost lines made
// before the checks, the row, distribution and title checks, the entity, the header's values,
// the grouping of rows into items and the items with their taxes, the cattle orders and
// occurrence reports, the titles' species and the end of a committed save.
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/invoices/FechaNotaEntrada.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/CaixaAposTransacao.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/MensagensImportacao.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using vs::xml_import::CodigoSituacao;
using namespace importacao_xml;
using namespace importacao_xml::sql;

namespace {

// Blank text, spaces included, becomes Null instead of 0, so the header can tell "the document
// gave no amount" from "the document gave zero". GravaCabecalho uses this for the two FCP amounts,
// while amounts that must be numbers go straight through ValorDocumento.
Variant ValorOuNulo(const std::string& Texto) {
    return Trim(Texto).empty() ? Variant::Null() : Variant(ValorDocumento(Texto));
}

// A tax situation's row by its code (empty without one); read once per code while the save's
// catalogue run lives.
std::vector<Variant> Situacao(const std::string& Tabela, const std::string& Sql, const std::string& Codigo) {
    // The code is used twice: as part of the catalogue look-up and as the value bound to the
    // statement. A statement passed here must therefore name its single parameter :C. Callers test
    // the size of the returned row before reading it, since an unknown code gives an empty vector.
    return LinhaCatalogo(Tabela, Sql, Codigo, [&](TQuery& q) { q.ParamByName("C")->SetValue(Variant(Codigo)); });
}

// A Null read here counts as 0. In GravaItens this means a situation row whose tribution type is
// Null is handled as "not 1", so as not taxed, while a situation with no row at all keeps its
// default of taxed.
double NumeroLido(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

}  // namespace

// Rethrows as a plain Exception with the invoice number in front, so the class of the original
// error is not kept. Code that depends on a particular exception class has to catch it before it
// gets here.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::FalhaImportacao(const Exception& E) { throw Exception("Erro ao importar nota " + NumeroNota + " - " + E.Message); }

// The lines made here are what ChecaDistribuicao later adds up per product, so they must exist
// before the checks run. If a cost line is added after this point, it escapes the comparison with
// the items' values.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::GeraLinhasCusto() {
    RateiaCustoItensOrdemCompra();
    GeraDistribuicaoMultiCte();
    GeraDistribuicaoFrete();
}

// Both steps need the key of a header already written, which they receive as Chave.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::GravaVinculosCategoria(double Chave) {
    GravaOrdensAnimais(Chave);
    GravaBoletins(Chave);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::GravaTipoDocumentosRelacionados(double Chave, const std::string& Tipo) {
    // An empty kind leaves the column as it is; without this test the update would overwrite it
    // with an empty value.
    if (Tipo.empty()) return;
    Executa("UPDATE KODRU_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = :T WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
            {{"T", Variant(Tipo)}, {"N", Variant(Chave)}});
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::AtualizaCaixasTransferencia(double Chave) { AtualizaQuantidadeCaixas(Chave); }

// Each rule here refuses before anything is written. The category's flags (contract, cattle order,
// occurrence report) decide which of the form's tables and fields must be filled, and the first
// unmet rule ends the method. The questions and boxes for the user also belong here, so that none
// of them waits inside the save.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ChecaAntesDaGravacao() {
    ChecaDatasECategoria();
    // The category is read once as an integer and passed on as a double, the form that both the
    // user's right and the purchase-order rule take.
    const int64_t categoria = InteiroDoTexto(edt_CategoriaEntrada->Text());
    // The editor's rule would refuse it only after the invoice and its titles were written.
    if (!CategoriaPermitidaUsuario(Variant(static_cast<double>(categoria))))
        RecusaAntesDaGravacao(PrefixoRecusa() + kRecusaCategoriaUsuario, edt_CategoriaEntrada);
    // The order is demanded only while its group is visible: a user who cannot see the list could
    // not fill it. All three conditions must hold, so a category that requires an order passes
    // when the group is hidden.
    if (gbOrdemCompra->Visible() && CategoriaExigeOrdemCompra(static_cast<double>(categoria)) && RxMemoryOrdemCompra->IsEmpty())
        RecusaAntesDaGravacao("Operação não realizada! Ordem de Compra deve ser preenchida, pois na Categoria Informada é Obrigatório.");
    if (contrato_despesa == 1) {
        // A contract number that reads as 0 counts as not informed.
        if (InteiroDoTexto(edtContrato->Text()) == 0)
            RecusaAntesDaGravacao("Operação não realizada! Contrato de Despesa deve ser preenchido, pois na Categoria Informada é Obrigatório.");
        // Dates are compared by whole days, because the fraction of a date value is the time of
        // day. With an entry at 45000.65 and a due date of 45000.00, both floor to 45000 and the
        // save goes on; an entry at 45001.20 is refused. An empty due date skips the test.
        if (!CampoVazio(edtDataVencimento) && std::floor(DataDoCampo(edtDataVencimento)) < std::floor(DataDoCampo(edt_Data)))
            RecusaAntesDaGravacao("Operação não realizada! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do "
                        "título do contrato");
    }
    if (ordem_compra_animais == 1 && RxMemoryOcAnimais->IsEmpty())
        RecusaAntesDaGravacao("Operação não realizada! Uma Ordem de Compra de Animais deve ser informada, pois na Categoria Informada é "
                    "Obrigatório.");
    if (solicita_boletim_ocorrencia == 1 && RxMemoryBO->IsEmpty())
        RecusaAntesDaGravacao("Operação não realizada! Um Boletim de Ocorrência deve ser informado, pois na Categoria Informada é Obrigatório.");
    // The supplier is read from the row the titles table stands on; no walk is made over the other
    // instalments. A different supplier is not an error by itself, as the user may confirm it.
    if (RxMTitulos->Active() && !RxMTitulos->IsEmpty() && Num(RxMTitulos, "Fornecedor") != codFornecNf) {
        const std::string texto =
            "O Fornecedor informado no Título a Pagar é diferente do Fornecedor da Nota de Entrada.\r"
            "Deseja realmente importar a nota, sendo o fornecedor do título diferente do fornecedor da nota?";
        // In a batch of CT-es the question is not asked: the same text is thrown as an error, so
        // the batch does not stop at a dialog. Outside a batch, any answer other than Yes refuses
        // the save.
        if (vImportacaoMultiCTe) throw Exception(texto);
        if (Application->MessageBox(texto, kTituloInformacao, MB_YESNO | MB_ICONQUESTION) != IDYES)
            RecusaAntesDaGravacao("Operação não realizada!");
    }
    // A CT-e may enter only after the invoices it carries. Each referenced key must be found for
    // this company, and in its final situation: "F" for an entry invoice, "I" for an outgoing one.
    // A CT-e without referenced documents passes.
    if (vTipoDocumentoXML == "CTe" && RxMemoryDocRelacionados->Active() && !RxMemoryDocRelacionados->IsEmpty()) {
        const std::string aspas = "\"";
        for (RxMemoryDocRelacionados->First(); !RxMemoryDocRelacionados->Eof(); RxMemoryDocRelacionados->Next()) {
            const std::string chaveRef = Txt(RxMemoryDocRelacionados, "chaveacesso");
            // One query answers for both kinds of invoice, and the first letter of TIPO_DOC tells
            // them apart. For example, a type starting with "E" in a situation other than "F"
            // fills the message about the closed invoice, while the same type in "F" leaves it
            // empty and the walk goes on.
            TConsulta q(vs::xml_import::SQL_BuscaNotaEntradaSaida, {{"CHAVE", Variant(chaveRef)}, {"CODIGO_EMPRESA", Variant(CodigoEmpresa)}});
            std::string primeira, fim;
            if (q->IsEmpty()) {
                primeira = "Atenção! Não foi encontrada a Nota de Entrada ou Saída correspondente a Nota informada em " + aspas +
                           "Documentos Referenciados" + aspas + "!";
                fim = "É necessário lança-la primeiro.";
            } else if (Txt(q.q, "TIPO_DOC").substr(0, 1) == "E" && Txt(q.q, "SITUACAO") != "F") {
                primeira = "Atenção! A Nota de Entrada correspondente a Nota informada em " + aspas + "Documentos Referenciados" +
                           aspas + " não está " + aspas + "FECHADA" + aspas + "!";
                fim = "É necessário fechar essa nota primeiro.";
            } else if (Txt(q.q, "TIPO_DOC").substr(0, 1) == "S" && Txt(q.q, "SITUACAO") != "I") {
                primeira = "Atenção! A Nota de Saida correspondente a Nota informada em " + aspas + "Documentos Referenciados" +
                           aspas + " não está " + aspas + "AUTORIZADA" + aspas + "!";
                fim = "É necessário verificar a situação da nota primeiro.";
            }
            // An empty first sentence means the document passed. The walk stops at the first one
            // that fails, so the user sees one access key at a time; Abort then ends the save
            // without a second message, as the box has already told the reason.
            if (!primeira.empty()) {
                CaixaVerificacao(primeira + "\rChave de acesso: " + chaveRef + "\r" + fim, "Erro", MB_OK | MB_ICONERROR);
                Abort();
            }
        }
    }
}

// Checks the rows as the user left them in the grid, before AgrupaItensNota merges them. The first
// problem found is kept in a text and thrown only after the walk, when the grid's controls are on
// again.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ChecaItens() {
    ChecaQuantidadeItensDocumento();

    RxMemoryData->SortOnFields("ProdutoPara;AgruparMaterial");
    RxMemoryData->DisableControls();
    std::string erro;
    try {
        for (RxMemoryData->First(); !RxMemoryData->Eof() && erro.empty(); RxMemoryData->Next()) {
            // A row marked for grouping is not asked for its own "Para" codes: AgrupaItensNota
            // takes the CFOP and the tax situations from the unmarked rows of the group. An
            // unmarked row must have all five, because they go to the item as they are.
            if (!Marcado(RxMemoryData->FindField("AgruparMaterial"))) {
                if (Nulo(RxMemoryData, "ProdutoPara")) erro = "Existe campo Para do produto que deve ser informado.";
                else if (Nulo(RxMemoryData, "CfopPara")) erro = "Existe campo Para do CFOP que deve ser informado.";
                else if (Nulo(RxMemoryData, "IcmsPara")) erro = "Existe campo Para do ICMS que deve ser informado.";
                else if (Nulo(RxMemoryData, "IpiPara")) erro = "Existe campo Para do IPI que deve ser informado.";
                else if (Nulo(RxMemoryData, "CofinsPara")) erro = "Existe campo Para do Pis/Cofins que deve ser informado.";
                // Leaves at once, so that ValidaSentidoCFOP is not called for a row already
                // refused, where the CFOP itself may be the missing value.
                if (!erro.empty()) break;
                RxMemoryData->EnableControls();
                ValidaSentidoCFOP(Txt(RxMemoryData, "CfopPara"));
                RxMemoryData->DisableControls();
            }
            // This test stands outside the block above on purpose of its condition: with the
            // return of shipped goods switched on, marked rows need their shipment invoice too.
            if (Nulo(RxMemoryData, "SequencialNotaSaida") && vRealizaApontamentoRetornoNotaRemessa == 1)
                erro = "Existe campo Nota Remessa que deve ser informado.";
        }
    } catch (...) {
        RxMemoryData->EnableControls();
        throw;
    }
    RxMemoryData->EnableControls();
    // In a batch the text goes up as an ordinary error. Otherwise the exception carries the box's
    // text, title and buttons, and no dialog is opened at this point of the save.
    if (!erro.empty()) {
        if (vImportacaoMultiCTe) throw Exception(erro);
        throw ECaixaAposTransacao(erro, kTituloInformacao, MB_OK | MB_ICONINFORMATION);
    }
}

// Compares, for each product with direct application, the financial distribution with the items.
// For example, product 15 with a row of 100.00 plus 5.00 of ICMS ST and another of 50.00 needs
// distribution lines that add up to 155.00. Products with no direct-application row are not
// compared.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ChecaDistribuicao() {
    CodigoProdutoAux = 0;
    std::vector<std::string> produtos;
    std::map<std::string, double> somaItens;
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        const std::string p = Txt(RxMemoryData, "ProdutoPara");
        // Each product enters the list once, in the order of the grid, so a product spread over
        // several rows is compared a single time.
        if (Num(RxMemoryData, "AplicacaoDireta") == 1 && std::find(produtos.begin(), produtos.end(), p) == produtos.end())
            produtos.push_back(p);
        // The sum takes in all the product's rows, also those without direct application. One
        // marked row is enough to have the product's whole amount compared.
        somaItens[p] += Num(RxMemoryData, "ProdutoValorLiquido") + Num(RxMemoryData, "ValorIcmsST");
    }
    for (const std::string& p : produtos) {
        // The product being compared is also kept in a member, reset to 0 at the start of the
        // method; a code that is not a number becomes 0 here instead of raising an error. The
        // match below uses the text, not this number.
        CodigoProdutoAux = StrToFloatDef(p, 0);
        double somaDistribuicao = 0;
        for (RxMDistribuicaoCustoAux->First(); !RxMDistribuicaoCustoAux->Eof(); RxMDistribuicaoCustoAux->Next())
            if (Txt(RxMDistribuicaoCustoAux, "ProdutoPara") == p) somaDistribuicao += Num(RxMDistribuicaoCustoAux, "Valor");
        // Compared in cents: sums of doubles that agree to the cent are the same amount.
        if (!MesmosCentavos(somaDistribuicao, somaItens[p]))
            throw Exception(nNF + " - Valor da Distribuição Financeira " + FloatToStr(RoundTo(somaDistribuicao, -2)) +
                            " não confere com os itens da nota. Item: " + p + " = " + FloatToStr(RoundTo(somaItens[p], -2)));
    }
    RxMemoryData->SetFiltered(false);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ChecaTitulos() {
    // An invoice without titles is accepted: the comparison below applies only when at least one
    // instalment exists.
    if (!RxMTitulos->Active() || RxMTitulos->IsEmpty()) return;
    double soma = 0;
    for (RxMTitulos->First(); !RxMTitulos->Eof(); RxMTitulos->Next()) soma += Num(RxMTitulos, "Valor");
    // The instalments must add up to the document's total to the cent. Three titles of 33.33
    // against 100.00 give 99.99 and are refused; 33.33, 33.33 and 33.34 pass.
    if (!MesmosCentavos(soma, ValorDocumento(ValorTotal)))
        throw Exception(MensagemTitulosNaoConferem(soma, ValorDocumento(ValorTotal)));
}

// Runs with the invoice already written, so a failure of the close is noted as an inconsistency
// instead of undoing the import. After the close come the outcome told to the user, the opening of
// the editor and the end of the form, in that order.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ConcluiImportacao(double Chave, TObject*) {
    // The close of the new invoice, unattended: what it could not settle, and why it did not run
    // or did not finish, are told with the outcome (a refusal it showed itself needs no repeating).
    bool inconsistente = false;
    std::string motivo;
    // The close and the positioning of the list depend on the invoice form. Without it only the
    // XML is stored, and the import is told as inconsistent because the invoice was not closed.
    if (F_Nota_Entrada_Novo) {
        try {
            if (!vImportacaoMultiCTe) {
                pnlGerandoNota->SetLeft(ClientWidth() / 2 - pnlGerandoNota->Width() / 2);
                pnlGerandoNota->SetTop(ClientHeight() / 2 - pnlGerandoNota->Height() / 2);
                pnlGerandoNota->SetVisible(true);
            }
            // The XML is stored ahead of the close and outside its inner try: an error here goes
            // to the outer handler and up to the caller, while an error of the close is absorbed.
            GravaArquivoXML(Chave);
            // The order of the handlers matters. EAbort derives from Exception and must come
            // first: it marks a refusal already shown, so it leaves the reason empty. The other
            // two keep their text for the final message. In all three cases the flow goes on to
            // position the list.
            try {
                TPedidoFechamento pedido;
                pedido.Nota = Chave;
                pedido.Importacao = true;
                inconsistente = FechaNotaEntrada(pedido).Inconsistente;
            } catch (const EAbort&) {
                inconsistente = true;
            } catch (const Exception& e) {
                inconsistente = true;
                motivo = e.Message;
            } catch (const std::exception& e) {
                inconsistente = true;
                motivo = e.what();
            }
            // The list holds the new invoice as the close left it, for the confirmation and the editor.
            PosicionaListaNotaImportada(Chave);
        } catch (...) {
            // The waiting panel is hidden on this path as well as on the normal one; without it an
            // error would leave the panel over the form.
            pnlGerandoNota->SetVisible(false);
            throw;
        }
        pnlGerandoNota->SetVisible(false);
    } else {
        GravaArquivoXML(Chave);
        inconsistente = true;
    }

    // Outside a batch the user gets one box, with a warning or with success. In a batch, success
    // is silent and an inconsistency becomes an exception.
    if (!vImportacaoMultiCTe) {
        if (inconsistente) {
            Application->MessageBox("Documento " + NumeroNota + " - Importado com inconsistências!" +
                                        (motivo.empty() ? std::string() : "\r\n\r\n" + motivo),
                                    "Atenção", MB_OK | MB_ICONWARNING);
        } else {
            // The receipt is confirmed only for an NF-e whose close left no inconsistency, and
            // before the success message is shown.
            if (UpperCase(nEspecie) == "NFE") ConfirmaRecebimento();
            Application->MessageBox("Documento " + NumeroNota + " - Dados Importados com sucesso.", "Informação",
                                    MB_OK | MB_ICONINFORMATION);
        }
    } else if (inconsistente) {
        // Throwing here skips the rest of the method, Close included, so in a batch the form is
        // left open for the caller to deal with.
        throw Exception("Multi CTe importado com inconsistências" + (motivo.empty() ? std::string() : ": " + motivo));
    }
    // The editor opens only for a single import. The inconsistency flag is handed to it before
    // AlteraRegistro opens the record, since the opening is what has to take it into account.
    if (F_Nota_Entrada_Novo && !vImportacaoMultiCTe) {
        if (INotaEntradaEditor* editor = F_Nota_Entrada_Novo->EditorNotas()) {
            // What the close could not settle is shown first.
            editor->AbreNaConferencia(inconsistente);
            if (TF_DetailGrid2* f = editor->Form()) f->AlteraRegistro(F_Nota_Entrada_Novo->Q_Nota_Entrada);
        }
        // The instalment the import chose went to the editor's opening, not to a later one.
        F_Nota_Entrada_Novo->v_numero_titulo.clear();
    }
    // Reached after a single import, consistent or not, and after a batch import that closed
    // without inconsistency.
    Close();
}

// The entity has two outputs. For a return category the result is the customer's code and the
// supplier members are not touched; for the others the result is an empty string and the supplier
// goes to codFornec and codigo_fornecedor. A caller must not read the empty string as a failure,
// because failures are thrown.
std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::BuscaEntidade() {
    std::string cliente;
    if (Num(q_CategoriaEntrada, "DEVOLUCAO") == 1) {
        TConsulta q("SELECT CODIGO_CLIENTE FROM KODRU_FIN.CLIENTE WHERE ID_ENTIDADE = :ID", {{"ID", Variant(IdEntidade)}});
        if (q->IsEmpty())
            throw Exception(nNF + " - Atenção! Para notas de devolução a entidade cadastrada deve ser um Cliente.");
        cliente = q->Fields[0]->AsString();
    } else {
        TConsulta q("SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE ID_ENTIDADE = :ID", {{"ID", Variant(IdEntidade)}});
        if (q->IsEmpty()) {
            // Cleared before the throw so that the supplier of an earlier search does not stay in
            // the member after this one found none.
            codFornec = 0;
            throw Exception(nNF + " - Atenção! Para notas de entrada a entidade cadastrada deve ser um Fornecedor.");
        }
        codFornec = q->Fields[0]->AsFloat();
        codigo_fornecedor = codFornec;
    }
    // Tested for both paths, customer and supplier, since the entity is the same record behind
    // either of them.
    if (EntidadeAtiva(IdEntidade) != 1)
        throw Exception(nNF + " - Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades!");
    RxMemoryData->SortOnFields("ProdutoPara");
    return cliente;
}

// A service category writes the service value (a CT-e's, else the products') and no products.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ValoresServicoEProdutos(double& Servico, double& Produtos) {
    // Both outputs are set on each call, whatever they held before. With products of 500.00, an
    // ordinary category gives products 500.00 and service 0; a service category on an NF-e gives
    // service 500.00 and products 0.
    Produtos = ValorDocumento(TotalProdutos);
    Servico = 0;
    if (vCategoriaServico != 0) {
        // The document writes decimals with a point and StrToFloat is given a comma, so "1234.56"
        // is turned into "1234,56" first. Text that is not a number raises an error here rather
        // than becoming 0.
        Servico = StrToFloat(SubstituiTexto(vTipoDocumentoXML == "CTe" ? valorServico : TotalProdutos, ".", ","));
        Produtos = 0;
    }
}

// The header takes the IPI total as the document states it; it is not added up from the items.
double TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ValorIPICabecalho() { return ValorDocumento(ValorIPINota); }

// The header with this generation's own columns: the freight's cities, the category's transport
// modality, the expense contract's instalment and the FCP amounts. The invoice editor learns the
// key as soon as it is drawn.
double TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::GravaCabecalho(const std::string& Cliente) {
    // The key is drawn before the insert because it is also the method's result: the items and the
    // category's links are written under it.
    const double chave = ProximaSequencia("KODRU_MAT.SQ_NOTA_ENTRADA");
    // The contract and its due date are saved only when the category works with an expense
    // contract. Anything left in those two fields from another category is written as Null.
    const bool contrato = contrato_despesa == 1;
    // The freight's cities start the list and this generation's columns are appended to it, so
    // InsereCabecalho receives them as one set. A transport modality below 1 means none was chosen
    // and goes as Null, not as 0.
    TValores proprias = CidadesFrete();
    proprias.insert(
        proprias.end(),
        {{"ID_MODALIDADE_TRANSPORTE",
          vIdModalidadeTransporte >= 1 ? Variant(static_cast<double>(vIdModalidadeTransporte)) : Variant::Null()},
         {"ID_CONTRATO", contrato ? Variant(StrToFloatDef(Trim(edtContrato->Text()), 0)) : Variant::Null()},
         {"VENCIMENTO_PARCELA",
          contrato && !edtDataVencimento->EditValue().IsNullOrEmpty() ? Variant(edtDataVencimento->Date()) : Variant::Null()},
         {"VALOR_FCP_ST", ValorOuNulo(Valor_FCP_ST)},
         {"VALOR_FCP_ST_RET", ValorOuNulo(Valor_FCP_ST_RET)}});
    InsereCabecalho(chave, Cliente, proprias);
    return chave;
}

namespace {

// The columns the grouping reads of the grid's rows and writes on the items' table, each in one
// place of a row; the sums first, in the order of their names.
enum EColunaAgrupa : std::size_t {
    // The sums must stay together at the start: AgrupaItensNota adds them in one loop from
    // kSomados to kFimSomados. The named offsets are places inside that run, so kValorPIS is 17
    // and must find "ValorPIS" at place 17 of kNomesAgrupa.
    kSomados = 0,
    kValor = kSomados,
    kValorIcmsST = kSomados + 4,
    kBasePIS = kSomados + 7,
    kBaseCofins = kSomados + 8,
    kValorPIS = kSomados + 17,
    kValorCofins = kSomados + 18,
    // One past the last sum, and also the place of the first column that is not added up. A new
    // summed column goes before it, with this offset and the names' list changed together.
    kFimSomados = kSomados + 19,
    kIdItem = kFimSomados,
    kProdutoPara,
    kDescricao,
    kFator,
    kQuantidadeCompra,
    kAplicacaoDireta,
    kQtdeCxPc,
    kParamIcms,
    kParamIpi,
    kParamPisCofins,
    kNotaSaida,
    kAlmoxarifado,
    kUnidadeMedida,
    kUnidadeMaterial,
    kUnidadeEstoque,
    kFrete,
    kCfop,
    kIcms,
    kCofins,
    kIpi,
    kAliquotas,  // AliquotaIPI .. AliquotaIcmsST
    // The rates and the reductions are runs of five places, read by loops that count from their
    // first one. A column put inside either run changes the 5 here and in those loops.
    kReducoes = kAliquotas + 5,  // ReducaoIcms .. ALIQUOTA_CALCULO_FCP_ST_RET
    kQtde = kReducoes + 5,
    kConvertida,
    kUnitario,
    kFormatoSt,
    kAgrupar,
    kColunasAgrupa
};

// The place in this list is the column's number, so it must follow the enumeration exactly. A name
// too many does not compile, but a name too few leaves a null pointer at the end.
constexpr const char* kNomesAgrupa[kColunasAgrupa] = {
    "ProdutoValor", "BaseCalculoIcms", "ValorIcms", "BaseCalculoIcmsST", "ValorIcmsST", "BaseCalculoIPI", "ValorIPI",
    "BaseCalculoPIS", "BaseCalculoCofins", "DescontoItem", "DespesasAcessorias", "BASE_CALCULO_ICMS_ST_RETIDO",
    "VALOR_ICMS_ST_RETIDO", "BASE_CALCULO_FCP_ST", "VALOR_FCP_ST", "BASE_CALCULO_FCP_ST_RET", "VALOR_FCP_ST_RET",
    "ValorPIS", "ValorCofins",
    "id_item", "ProdutoPara", "DescricaoProdutoPara", "FatorConversao", "QuantidadeCompra", "AplicacaoDireta", "QtdeCxPc",
    "id_parametro_imp_ent_ICMS", "id_parametro_imp_ent_IPI", "id_parametro_imp_ent_PISCOFINS", "SequencialNotaSaida",
    "CodigoAlmoxarifado", "UnidadeMedida", "UnidadeMaterial", "UnidadeEstoque", "ValorFrete", "CfopPara", "IcmsPara",
    "CofinsPara", "IpiPara",
    "AliquotaIPI", "AliquotaPis", "AliquotaCofins", "AliquotaIcms", "AliquotaIcmsST",
    "ReducaoIcms", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO", "ALIQUOTA_CALCULO_FCP_ST",
    "ALIQUOTA_CALCULO_FCP_ST_RET",
    "ProdutoQtde", "QuantidadeConvertida", "ProdutoUnitario", "FORMATO_ICMS_ST_RETIDO", "AgruparMaterial"};
// Checks at compile time the places where a shift would show: the named sums and the start of each
// run. Two names swapped between those points are not noticed, so a change inside a run still has
// to be compared with the enumeration by eye.
static_assert(std::string_view(kNomesAgrupa[kValor]) == "ProdutoValor" &&
              std::string_view(kNomesAgrupa[kValorIcmsST]) == "ValorIcmsST" &&
              std::string_view(kNomesAgrupa[kBasePIS]) == "BaseCalculoPIS" &&
              std::string_view(kNomesAgrupa[kBaseCofins]) == "BaseCalculoCofins" &&
              std::string_view(kNomesAgrupa[kValorPIS]) == "ValorPIS" &&
              std::string_view(kNomesAgrupa[kValorCofins]) == "ValorCofins" &&
              std::string_view(kNomesAgrupa[kIdItem]) == "id_item" && std::string_view(kNomesAgrupa[kIpi]) == "IpiPara" &&
              std::string_view(kNomesAgrupa[kAliquotas]) == "AliquotaIPI" &&
              std::string_view(kNomesAgrupa[kReducoes]) == "ReducaoIcms" &&
              std::string_view(kNomesAgrupa[kQtde]) == "ProdutoQtde" &&
              std::string_view(kNomesAgrupa[kAgrupar]) == "AgruparMaterial");

// A value as the save reads a number: Null, blank text or absent is 0.
double NumeroAgrupa(const Variant& v) {
    // The type is looked at first so that a double or an integer is not turned into text just to
    // see whether it is blank. Text that is neither blank nor a number is left to AsFloat.
    if (v.IsNullOrEmpty()) return 0.0;
    const bool numero = v.Type() == varDouble || v.Type() == varInt64;
    return !numero && Trim(v.AsString()).empty() ? 0.0 : v.AsFloat();
}

}  // namespace

// The grid's rows are read once, the columns the grouping uses only; each item is made on plain
// values and written on the items' table once per column (the table has no handlers to run on a
// value that a later row of the item replaces).
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::AgrupaItensNota() {
    // The order of the rows decides the result: within a group the quantities and codes are taken
    // row by row, and a later row may replace what an earlier one gave. The material comes first,
    // then the grouping mark.
    RxMemoryData->SortOnFields("ProdutoPara;AgruparMaterial");
    TField* origem[kColunasAgrupa];
    // A column the grid does not have gives a null field here. It still keeps its place, as a Null
    // value, in what is read below.
    for (std::size_t c = 0; c < kColunasAgrupa; ++c) origem[c] = RxMemoryData->FindField(kNomesAgrupa[c]);
    std::vector<TLinhaAgrupamento> linhas;
    std::vector<Variant> valores;  // row by row, kColunasAgrupa each
    valores.reserve(static_cast<std::size_t>(RxMemoryData->RecordCount()) * kColunasAgrupa);
    static const Variant nulo = Variant::Null();
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        TLinhaAgrupamento l;
        l.produto = Txt(origem[kProdutoPara]);
        if (l.produto.empty()) (void)StrToFloat(l.produto);  // an empty material cannot be read as a number
        l.notaSaida = Num(origem[kNotaSaida]);
        l.agrupar = Marcado(origem[kAgrupar]);
        l.cfop = Txt(origem[kCfop]);
        l.icms = Txt(origem[kIcms]);
        l.ipi = Txt(origem[kIpi]);
        l.cofins = Txt(origem[kCofins]);
        linhas.push_back(std::move(l));
        // One value is added for each column, present or not, so that the values of row i start at
        // i times kColunasAgrupa. Skipping a missing column would shift all the rows after it. The
        // loop runs in step with linhas: the same index serves both.
        for (TField* f : origem) valores.push_back(f ? f->ValueRef() : nulo);
    }
    auto valor = [&](std::size_t i, std::size_t c) -> const Variant& { return valores[i * kColunasAgrupa + c]; };
    auto num = [&](std::size_t i, std::size_t c) { return NumeroAgrupa(valor(i, c)); };
    auto vazio = [&](std::size_t i, std::size_t c) {
        const Variant& v = valor(i, c);
        return v.IsNullOrEmpty() || Trim(v.AsString()).empty();
    };

    // Reopened before its fields are looked up, since the pointers in destino are used for the
    // whole of the grouping.
    RxMemoryDataAux->Close();
    RxMemoryDataAux->Open();
    TField* destino[kColunasAgrupa];
    for (std::size_t c = 0; c < kColunasAgrupa; ++c) destino[c] = RxMemoryDataAux->FindField(kNomesAgrupa[c]);
    // The item's value of each column; a column never given is not written.
    Variant item[kColunasAgrupa];
    // Says which columns the current item has received. It has no starting value here; it is
    // cleared at the start of each group, without which an item could be written with values of
    // the one before.
    bool dado[kColunasAgrupa];
    auto poe = [&](std::size_t c, const Variant& v) {
        item[c] = v;
        dado[c] = true;
    };
    // What the table would give back for a column written: its field's own form of the value.
    auto numItem = [&](std::size_t c) { return dado[c] && destino[c] ? NumeroAgrupa(destino[c]->Convert(item[c])) : 0.0; };
    btnVisualizaRegrasImpostos->SetVisible(vImpostoEntradaAutomatico);
    // Returns and complementary invoices may bring items without quantity, so the refusal below
    // applies only when the category is neither.
    const bool semQuantidadeRecusada = Num(q_CategoriaEntrada, "DEVOLUCAO") == 0 && Num(q_CategoriaEntrada, "NOTA_COMPLEMENTO") == 0;
    const bool cte = vTipoDocumentoXML == "CTe";
    // Each group is a list of row numbers that index both linhas and valores, and becomes one
    // item. Its first row gives the identification, its rows are added up, and the derived values
    // are set last.
    for (const auto& grupo : AgrupaItens(linhas)) {
        const std::size_t p = grupo.front();
        // The quantity tested is the converted one, on the group's first row and only if that row
        // is not marked for grouping.
        if (semQuantidadeRecusada && !linhas[p].agrupar && num(p, kConvertida) == 0)
            throw Exception("Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é necessário que a quantidade "
                            "esteja preenchida! Por Favor Verifique os itens!");
        std::fill(std::begin(dado), std::end(dado), false);
        for (std::size_t c : {kIdItem, kProdutoPara, kDescricao, kFator, kQuantidadeCompra, kAplicacaoDireta, kQtdeCxPc})
            poe(c, valor(p, c));
        if (vImpostoEntradaAutomatico)
            for (std::size_t c : {kParamIcms, kParamIpi, kParamPisCofins}) poe(c, valor(p, c));
        // The shipment invoice is carried only when the return of goods is being recorded;
        // otherwise the column is not given and stays Null in the item.
        if (vRealizaApontamentoRetornoNotaRemessa == 1) poe(kNotaSaida, valor(p, kNotaSaida));

        double qtde = 0, convertida = 0;
        double soma[kFimSomados] = {};
        for (std::size_t i : grupo) {
            // The amounts are added for each row, marked or not. Only the quantities below depend
            // on the mark.
            for (std::size_t k = kSomados; k < kFimSomados; ++k) soma[k] += num(i, k);
            if (!linhas[i].agrupar) {
                // Unmarked rows add their quantities, while a marked row replaces what was reached
                // so far. Rows of 10 and 5 followed by a marked row of 20 give 20, not 35; with
                // the marked row first the result would be 35. This is why the rows must arrive
                // sorted.
                qtde += num(i, kQtde);
                convertida += num(i, kConvertida);
                poe(kAlmoxarifado, valor(i, kAlmoxarifado));
                // For these columns the last unmarked row of the group wins, as each one writes
                // over the one before.
                for (std::size_t c : {kUnidadeMedida, kUnidadeMaterial, kUnidadeEstoque, kFrete, kCfop, kIcms, kCofins, kIpi})
                    poe(c, valor(i, c));
            } else {
                qtde = num(i, kQtde);
                convertida = num(i, kConvertida);
                // A marked row changes the warehouse or a unit only when it has one of its own, so
                // a blank does not erase what an earlier row gave. It does not touch the CFOP or
                // the tax situations.
                if (num(i, kAlmoxarifado) > 0) poe(kAlmoxarifado, valor(i, kAlmoxarifado));
                for (std::size_t c : {kUnidadeMedida, kUnidadeMaterial, kUnidadeEstoque})
                    if (!vazio(i, c)) poe(c, valor(i, c));
            }
            // On a CT-e the rates are those of the group's first row; on an NF-e each row replaces
            // them and the last one stays.
            if (!cte || i == p)
                for (std::size_t c = kAliquotas; c < kAliquotas + 5; ++c) poe(c, valor(i, c));
            // The reductions and the retained rates are replaced by each row for both kinds of
            // document, so the last row of the group decides them, even when its value is Null.
            for (std::size_t c = kReducoes; c < kReducoes + 5; ++c) poe(c, valor(i, c));
            // Remembers the last warehouse seen. A marked row without a warehouse leaves it as it
            // was; an unmarked one sets it, even to 0.
            ultimoAlmoxarifado_ =
                num(i, kAlmoxarifado) > 0 || !linhas[i].agrupar ? num(i, kAlmoxarifado) : ultimoAlmoxarifado_;
        }
        for (std::size_t k = kSomados; k < kFimSomados; ++k) poe(k, Variant(soma[k]));
        poe(kQtde, Variant(qtde));
        poe(kConvertida, Variant(convertida));
        // The unit value comes from the summed value, not from the rows' own unit values: 240.00
        // over a quantity of 2 gives 120.00. A quantity of 0 gives 0 instead of a division by
        // zero.
        poe(kUnitario, Variant(qtde > 0 ? soma[kValor] / qtde : 0.0));
        const std::size_t pis = kAliquotas + 1, cofins = kAliquotas + 2;
        // An item with a rate but no amount gets it computed, replacing the zero sum given above:
        // 1.65 over a base of 1000.00 gives 16.50. An amount that came from the document is kept.
        // The rate is read as the table would return it, so that the calculation matches what is
        // written.
        if (soma[kValorPIS] == 0 && numItem(pis) > 0) poe(kValorPIS, Variant(numItem(pis) * soma[kBasePIS] / 100.0));
        if (soma[kValorCofins] == 0 && numItem(cofins) > 0)
            poe(kValorCofins, Variant(numItem(cofins) * soma[kBaseCofins] / 100.0));
        if (vImpostoEntradaAutomatico)
            poe(kFormatoSt, valor(grupo.back(), kFormatoSt));
        else
            poe(kFormatoSt, soma[kValorIcmsST] > 0 ? Variant(1.0) : Variant::Null());
        // A new row's fields start Null and the table sets none on its own: a Null is not written.
        RxMemoryDataAux->Append();
        // Only here does the table receive the item, once all replacements are done. A column
        // missing from the work table is skipped, and so is one that was not given.
        for (std::size_t c = 0; c < kColunasAgrupa; ++c)
            if (dado[c] && destino[c] && !item[c].IsNullOrEmpty()) destino[c]->SetValue(item[c]);
        RxMemoryDataAux->Post();
    }
}

// Writes one invoice item for each row that AgrupaItensNota left in the work table. What can be
// read for all items at once is read first; the walk then checks the warehouse and the unit, works
// out IPI, ICMS and PIS/COFINS in turn, and inserts. The header must exist, since Chave links the
// items to it.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::GravaItens(double Chave) {
    const bool cte = vTipoDocumentoXML == "CTe";
    const double totalNota = ValorDocumento(ValorTotal);
    std::set<std::string> unidadesConferidas;  // the units are not written by the save
    // Whether each material's IPI joins its ICMS base (read with the warehouses below).
    std::map<double, Variant> destacaIpi;
    auto DestacaIpi = [&](double material) {
        auto it = destacaIpi.find(material);
        return it == destacaIpi.end() ? Variant::Null() : it->second;
    };
    // The warehouses that stock the items' materials, read at once with the materials (the save
    // writes no stock rows); a pair not among them is asked, and refused, as before.
    std::set<std::pair<double, double>> estoques;
    {
        const auto& [lista, valores] = MateriaisGravacao();
        if (!lista.empty()) {
            // The outer join keeps materials that have no stock row: their IPI flag is still read,
            // with a Null warehouse that does not enter the pairs. A material stocked in three
            // warehouses comes in three rows, which repeat the flag and add three pairs.
            TConsulta q("SELECT M.CODIGO_MATERIAL, M.DESTACA_IPI_BASE_CALCULO_ICMS, E.CODIGO_ALMOXARIFADO FROM KODRU_MAT.MATERIAL M "
                        "LEFT JOIN KODRU_MAT.ESTOQUE E ON E.CODIGO_MATERIAL = M.CODIGO_MATERIAL WHERE M.CODIGO_MATERIAL IN (" +
                            lista + ")",
                        valores);
            for (q->First(); !q->Eof(); q->Next()) {
                const double material = q->Fields[0]->AsFloat();
                destacaIpi[material] = q->Fields[1]->Value();
                if (!q->Fields[2]->IsNull()) estoques.emplace(q->Fields[2]->AsFloat(), material);
            }
        }
    }
    // The items' units that exist, read at once (the save writes no units); one not among them
    // is asked, and refused, as before.
    std::set<std::string> unidadesExistentes;
    {
        TValores unidades;
        std::set<std::string> vistas;
        for (RxMemoryDataAux->First(); !RxMemoryDataAux->Eof(); RxMemoryDataAux->Next()) {
            // Units are compared in upper case and each is asked once. "UN", "cx" and "un" give
            // two parameters, U1 = "UN" and U2 = "CX". The numbering from 1 and the prefix have to
            // agree with the markers built for the statement.
            const std::string u = AnsiUpperCase(Txt(RxMemoryDataAux, "UnidadeMaterial"));
            if (!u.empty() && vistas.insert(u).second) unidades.push_back({"U" + std::to_string(unidades.size() + 1), Variant(u)});
        }
        if (!unidades.empty()) {
            TConsulta q("SELECT CODIGO_UNIDADE_MEDIDA FROM KODRU_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA IN (" +
                            vs::xml_import::Marcadores("U", static_cast<int>(unidades.size())) + ")",
                        unidades);
            for (q->First(); !q->Eof(); q->Next()) unidadesExistentes.insert(q->Fields[0]->AsString());
        }
    }
    // The work table's fields, found once per name: nothing in the walk closes or reopens it.
    std::unordered_map<const char*, TField*> campos;
    auto aux = [&](const char* c) {
        auto [it, novo] = campos.try_emplace(c, nullptr);
        if (novo) it->second = RxMemoryDataAux->FindField(c);
        return it->second;
    };
    // A situation's row by its statement's literal and code, as the catalogue run gives it again
    // for this save: the items repeat a few codes.
    std::map<std::pair<const char*, std::string>, std::vector<Variant>> situacoes;
    auto situacao = [&](const char* Tabela, const char* Sql, const std::string& Codigo) -> const std::vector<Variant>& {
        auto it = situacoes.find({Sql, Codigo});
        if (it == situacoes.end()) it = situacoes.emplace(std::pair{Sql, Codigo}, Situacao(Tabela, Sql, Codigo)).first;
        return it->second;
    };
    for (RxMemoryDataAux->First(); !RxMemoryDataAux->Eof(); RxMemoryDataAux->Next()) {
        const double material = StrToFloat(Txt(aux("ProdutoPara")));
        const double almox = Num(aux("CodigoAlmoxarifado"));
        // The pair is warehouse first, then material, the order in which it was stored above.
        // AlmoxarifadoPermitido is asked only for a pair not read beforehand, and its refusal ends
        // the save with Abort.
        if (!estoques.count({almox, material}) && !AlmoxarifadoPermitido(almox, material)) Abort();
        const std::string unidade = Txt(aux("UnidadeMaterial"));
        // The insert comes first in the condition so that a unit is handled a single time, however
        // many items use it. It keeps the text as written, while the search among the existing
        // units uses upper case.
        if (unidadesConferidas.insert(unidade).second && !unidadesExistentes.count(AnsiUpperCase(unidade))) validaUnidadeMedida(unidade);

        const double valor = Num(aux("ProdutoValor")), desconto = Num(aux("DescontoItem"));
        const double despesas = Num(aux("DespesasAcessorias")), frete = Num(aux("ValorFrete"));
        const double convertida = Num(aux("QuantidadeConvertida")), qtde = Num(aux("ProdutoQtde"));
        const double unitario = Num(aux("ProdutoUnitario"));
        // The base used when the document gives none: value less discount, plus expenses and
        // freight, each rounded before the sum. A value of 100.00 with a discount of 10.00,
        // expenses of 5.00 and freight of 15.00 gives 110.00.
        const double baseCalculada = R2(valor) - R2(desconto) + R2(despesas) + R2(frete);
        auto base = [&](const char* campo) {
            double b = Num(aux(campo));
            // A base of 0 on an NF-e item is replaced by the calculated one and also written back
            // to the work table, so the row and the inserted item agree. On a CT-e the 0 is
            // returned as it is.
            if (!cte && b == 0) {
                RxMemoryDataAux->Edit();
                RxMemoryDataAux->FieldByName(campo)->SetValue(Variant(baseCalculada));
                RxMemoryDataAux->Post();
                b = baseCalculada;
            }
            return b;
        };

        // IPI
        const std::string ipi = Txt(aux("IpiPara"));
        bool ipiTributado = true;
        {
            const std::vector<Variant>& r = situacao("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI",
                                                    "SELECT CODIGO_TIPO_TRIBUTACAO FROM KODRU_FIS.SITUACAO_TRIBUTARIA_IPI "
                                                    "WHERE CODIGO_SITUACAO_IPI = :C",
                                                    CodigoSituacao(ipi));
            // Only a situation found with a type other than 1 turns the tax off; a code without a
            // row stays taxed.
            if (!r.empty() && NumeroLido(r[0]) != 1) ipiTributado = false;
        }
        const double aliqIpi = Num(aux("AliquotaIPI"));
        double baseIpi = 0, aliqIpiNfe = 0, valorIpi = Num(aux("ValorIPI"));
        // An item not taxed by IPI goes with base and invoice rate 0, and base() is not called, so
        // its row keeps the base it had. On a CT-e the base is the document's total.
        if (ipiTributado) {
            aliqIpiNfe = aliqIpi;
            baseIpi = cte ? totalNota : base("BaseCalculoIPI");
        }
        // Keeps the amount given by the document apart from the one that may be calculated next.
        // VALOR_IPI and VALOR_TOTAL use this one, while VALOR_IPI_NFE uses the other: with no
        // amount, a rate of 5 and a base of 110.00, the first stays 0 and the second becomes 5.50.
        const double valorIpiAgrupado = valorIpi;
        // The document's IPI is the item's: the rate over the base, to the cent or not, is not
        // what the issuer charged. Computed (not rounded: the invoice's IPI line adds the items
        // up and rounds once) only for an item the document gives no IPI amount.
        if (aliqIpiNfe > 0 && valorIpiAgrupado == 0) valorIpi = aliqIpiNfe * baseIpi / 100.0;

        // ICMS
        const std::string icms = Txt(aux("IcmsPara"));
        bool icmsTributado = true;
        double creditaSt = 0;
        {
            const std::vector<Variant>& r = situacao("KODRU_FIS.SITUACAO_TRIBUTARIA",
                                                    "SELECT CODIGO_TIPO_TRIBUTACAO, NVL(SUBSTITUICAO_TRIBUTARIA,0), CODIGO_TIPO_REDUCAO FROM "
                                                    "KODRU_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :C",
                                                    CodigoSituacao(icms));
            if (r.size() >= 2) {
                // The two tests are independent: a situation that is not taxed may still give the
                // ST credit.
                if (NumeroLido(r[0]) != 1) icmsTributado = false;
                if (NumeroLido(r[1]) == 1) creditaSt = 1;
            }
        }
        // An untaxed situation clears the rate and the amount, but not the base: base() still runs
        // for it, and the item keeps a calculated ICMS base on an NF-e.
        const double aliqIcms = icmsTributado ? Num(aux("AliquotaIcms")) : 0;
        const double valorIcms = icmsTributado ? Num(aux("ValorIcms")) : 0;
        const double baseIcms = cte ? totalNota : base("BaseCalculoIcms");

        // PIS/COFINS
        const std::string cofins = Txt(aux("CofinsPara"));
        bool pisTributado = true;
        double creditaPis = 0;
        {
            const std::vector<Variant>& r = situacao("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
                                                    "SELECT CODIGO_TIPO_TRIBUTACAO, NVL(TRIBUTADO_ALIQUOTA_ZERO,0), NVL(INCIDE_CUSTO_MEDIO,0) FROM "
                                                    "KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE CODIGO_SITUACAO_PIS_COFINS = :C",
                                                    cofins);
            if (r.size() >= 3) {
                // Taxed at rate zero counts as not taxed here. The credit asks for type 1 and for
                // the situation to enter the average cost, and the untaxed branch below takes it
                // away again. So type 1, rate zero and average cost gives no credit.
                if (NumeroLido(r[0]) != 1 || NumeroLido(r[1]) == 1) pisTributado = false;
                if (NumeroLido(r[0]) == 1 && NumeroLido(r[2]) == 1) creditaPis = 1;
            }
        }
        // Unlike IPI and ICMS, a CT-e uses the bases in its own row here, not the document's
        // total.
        const double basePis = cte ? Num(aux("BaseCalculoPIS")) : base("BaseCalculoPIS");
        const double baseCofins = cte ? Num(aux("BaseCalculoCofins")) : base("BaseCalculoCofins");
        double aliqPis = 0, aliqCofins = 0, valorPis = 0, valorCofins = 0;
        if (pisTributado) {
            aliqPis = Num(aux("AliquotaPis"));
            aliqCofins = Num(aux("AliquotaCofins"));
            // With a rate, the amount is calculated and rounded, whatever the row holds: 1.65 over
            // 200.00 gives 3.30 of PIS, and 7.60 gives 15.20 of COFINS. Without a rate the row's
            // own amount is used.
            valorPis = aliqPis > 0 ? R2(aliqPis * basePis / 100.0) : Num(aux("ValorPIS"));
            valorCofins = aliqCofins > 0 ? R2(aliqCofins * baseCofins / 100.0) : Num(aux("ValorCofins"));
        } else {
            creditaPis = 0;
        }
        // Keeps a Null as Null, where Num alone would give 0. The retained ST and FCP columns need
        // the difference between "not given" and "given as zero".
        auto txtOuNulo = [&](const char* c) -> Variant {
            return Nulo(aux(c)) ? Variant::Null() : Variant(Num(aux(c)));
        };
        const bool automatico = vImpostoEntradaAutomatico;
        // With the automatic entry-tax rules on, the ICMS, IPI and ISS amounts are marked 0, not
        // released; with the rules off they are marked 1. The rules' own keys are written only in
        // the first case.
        const double liberado = automatico ? 0 : 1;
        const double mercadoria = R2(valor - desconto);
        const double notaSaida = vRealizaApontamentoRetornoNotaRemessa == 1 ? Num(aux("SequencialNotaSaida")) : 0.0;
        // With 2 boxes converted to 24 units and a value of 240.00, QUANTIDADE is 24,
        // QUANTIDADE_CONVERSAO is 2, VALOR_UNITARIO is 10.00 and VALOR_UNITARIO_ITEM is 120.00.
        // Without a converted quantity the three quantities are 0 and both unit values are the
        // row's. The last list holds SQL text, not bound values, so only constants belong there.
        InsereItemEntrada(
            {{"SEQUENCIAL_NOTA_ENTRADA", Variant(Chave)},
             {"CODIGO_MATERIAL", Variant(material)},
             {"CODIGO_ALMOXARIFADO", Variant(almox)},
             {"APLICACAO_DIRETA", Variant(Num(aux("AplicacaoDireta")))},
             {"CODIGO_UNIDADE_MEDIDA", NuloSeVazio(unidade)},
             {"UNIDADE_ENTRADA", NuloSeVazio(Txt(aux("UnidadeEstoque")))},
             {"SEQUENCIAL_NOTA_SAIDA", NuloSeZero(notaSaida)},
             {"VALOR_MERCADORIA", Variant(mercadoria)},
             {"VALOR_TOTAL", Variant(mercadoria + (valorIpiAgrupado > 0 ? valorIpiAgrupado : 0.0))},
             {"QUANTIDADE", Variant(convertida > 0 ? convertida : 0.0)},
             {"QUANTIDADE_UND", Variant(convertida > 0 ? convertida : 0.0)},
             {"QUANTIDADE_CONVERSAO", Variant(convertida > 0 ? qtde : 0.0)},
             {"VALOR_UNITARIO", Variant(convertida > 0 ? valor / convertida : unitario)},
             {"VALOR_UNITARIO_ITEM", Variant(unitario)},
             {"VALOR_IPI", Variant(valorIpiAgrupado)},
             {"ALIQUOTA_IPI_NFE", Variant(aliqIpiNfe)},
             {"BASE_CALCULO_IPI", Variant(baseIpi)},
             {"IPI", Variant(aliqIpi)},
             {"VALOR_IPI_NFE", Variant(valorIpi)},
             {"CREDITA_IPI", Variant(static_cast<double>(V_Categoria_CreditaIPI))},
             {"ICMS", Variant(aliqIcms)},
             {"ALIQUOTA_ICMS_NFE", Variant(aliqIcms)},
             {"VALOR_ICMS_NFE", Variant(valorIcms)},
             {"CREDITA_ICMS", Variant(static_cast<double>(V_Categoria_CreditaICMS))},
             {"CREDITA_ICMS_ST", Variant(creditaSt)},
             {"BASE_CALCULO_ICMS", Variant(baseIcms)},
             {"BASE_CALCULO_ICMS_ST", Variant(Num(aux("BaseCalculoIcmsST")))},
             {"ALIQUOTA_ICMS_ST", Variant(Num(aux("AliquotaIcmsST")))},
             {"VALOR_ICMS_ST", Variant(Num(aux("ValorIcmsST")))},
             {"REDUCAO_ICMS", Variant(Num(aux("ReducaoIcms")))},
             {"ALIQUOTA_REDUCAO_ICMS_ST", Variant(Num(aux("ReducaoIcms")))},
             {"QUANTIDADE_CAIXA", Variant(Num(aux("QtdeCxPc")))},
             {"CODIGO_NATUREZA_OPERACAO", Variant(StrToFloatDef(Txt(aux("CfopPara")), 0))},
             {"CODIGO_SITUACAO_TRIBUTARIA", NuloSeVazio(icms)},
             {"SITUACAO_TRIBUTARIA_IPI", NuloSeVazio(ipi)},
             {"SITUACAO_TRIBUTARIA_PIS", NuloSeVazio(cofins)},
             {"SITUACAO_TRIBUTARIA_COFINS", NuloSeVazio(cofins)},
             {"ALIQUOTA_PIS", Variant(aliqPis)},
             {"ALIQUOTA_PERCENTUAL_PIS", Variant(aliqPis)},
             {"ALIQUOTA_COFINS", Variant(aliqCofins)},
             {"ALIQUOTA_PERCENTUAL_COFINS", Variant(aliqCofins)},
             {"VALOR_PIS_NFE", Variant(valorPis)},
             {"VALOR_COFINS_NFE", Variant(valorCofins)},
             {"CREDITA_PIS", Variant(creditaPis)},
             {"CREDITA_COFINS", Variant(creditaPis)},
             {"BASE_CALCULO_PIS", Variant(basePis)},
             {"BASE_CALCULO_COFINS", Variant(baseCofins)},
             {"VALOR_DESCONTO_ITEM", Variant(desconto)},
             {"DESPESAS_ACESSORIAS", Variant(despesas)},
             {"VALOR_FRETE", Variant(frete)},
             {"FORMATO_ICMS_ST_RETIDO", txtOuNulo("FORMATO_ICMS_ST_RETIDO")},
             {"BASE_CALCULO_ICMS_ST_RETIDO", txtOuNulo("BASE_CALCULO_ICMS_ST_RETIDO")},
             {"ALIQUOTA_ICMS_ST_RETIDO", txtOuNulo("ALIQUOTA_ICMS_ST_RETIDO")},
             {"ALIQUOTA_RED_ICMS_ST_RETIDO", txtOuNulo("ALIQUOTA_RED_ICMS_ST_RETIDO")},
             {"VALOR_ICMS_ST_RETIDO", txtOuNulo("VALOR_ICMS_ST_RETIDO")},
             {"BASE_CALCULO_FCP_ST", txtOuNulo("BASE_CALCULO_FCP_ST")},
             {"ALIQUOTA_CALCULO_FCP_ST", txtOuNulo("ALIQUOTA_CALCULO_FCP_ST")},
             {"VALOR_FCP_ST", txtOuNulo("VALOR_FCP_ST")},
             {"BASE_CALCULO_FCP_ST_RET", txtOuNulo("BASE_CALCULO_FCP_ST_RET")},
             {"ALIQUOTA_CALCULO_FCP_ST_RET", txtOuNulo("ALIQUOTA_CALCULO_FCP_ST_RET")},
             {"VALOR_FCP_ST_RET", txtOuNulo("VALOR_FCP_ST_RET")},
             {"ID_PARAMETRO_IMP_ENT_ICMS", automatico ? txtOuNulo("id_parametro_imp_ent_ICMS") : Variant::Null()},
             {"ID_PARAMETRO_IMP_ENT_IPI", automatico ? txtOuNulo("id_parametro_imp_ent_IPI") : Variant::Null()},
             {"ID_PARAMETRO_IMP_ENT_PISCOFINS", automatico ? txtOuNulo("id_parametro_imp_ent_PISCOFINS") : Variant::Null()},
             {"LIBERADO_VALOR_ICMS_NFE", Variant(liberado)},
             {"LIBERADO_VALOR_IPI_NFE", Variant(liberado)},
             {"LIBERADO_VALOR_ISS", Variant(liberado)},
             {"DESTACA_IPI_BASE_CALCULO_ICMS", DestacaIpi(material)},
             {"CODIGO_EMPRESA", Variant(CodigoEmpresa)}},
            "KODRU_MAT.SQ_ITEM_ENTRADA",
            {{"SITUACAO_TRIBUTARIA_ICMS", "NULL"}, {"DESCONTO_NOTA", "0"},
             {"PERCENTUAL_DESCONTO", "0"}, {"PERCENTUAL_ACRESCIMO", "0"}, {"VALOR_DESCONTO", "0"}, {"VALOR_ACRESCIMO", "0"},
             {"PERCENTUAL_DESCONTO_ITEM", "0"}, {"ACRESCIMO_NOTA", "0"}, {"CREDITO_PRESUMIDO_PIS_COFINS", "0"},
             {"BASE_CALCULO_ISS", "0"}, {"ALIQUOTA_ISS", "0"}, {"VALOR_ISS", "0"}, {"TRIBUTACAO_ALTERADA_MANUAL", "0"},
             {"NUMERO_PARCELA_CIAP_BEM", "0"}, {"VALOR_ORIGINAL_CIAP_BEM", "0"}, {"DESPESAS_ADUANEIRAS", "0"},
             {"BASE_CALCULO_IMPORTACAO", "0"}, {"VALOR_IMPOSTO_IMPORTACAO", "0"}, {"IOF", "0"},
             {"LIBERADO_VALOR_PIS_NFE", "0"}, {"LIBERADO_VALOR_COFINS_NFE", "0"}});
        // Comes after the insert of the item, and only for a CT-e.
        if (cte) gravaParametrosCte();
    }
}

// The titles' species: the category's, else the company's default, each only when the user has
// the right to it; neither refuses the save.
Variant TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::EspecieTitulo() {
    // The name is trimmed and put in upper case because both statements compare it with
    // UPPER(TRIM(...)) of the stored one; leaving out either side would make a user with the right
    // look as if he had none.
    const std::string usuario = UpperCase(Trim(UsuarioAtual()));
    TConsulta c("SELECT C.SEQUENCIAL_ESPECIE_TITULO FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA C WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :C "
                "AND EXISTS (SELECT 1 FROM KODRU_FIN.ESPECIE_TITULO_USUARIO U WHERE U.ID_ESPECIE_TITULO = C.SEQUENCIAL_ESPECIE_TITULO "
                "AND UPPER(TRIM(U.USUARIO)) = :U)",
                {{"C", Variant(StrToFloatDef(Trim(edt_CategoriaEntrada->Text()), 0))}, {"U", Variant(usuario)}});
    // The user's right is part of the statement, so an empty result covers both a category without
    // a species and a species this user may not use. In either case the company's default is tried
    // next.
    if (!c->IsEmpty() && !c->Fields[0]->IsNull()) return c->Fields[0]->Value();
    TConsulta p("SELECT P.SEQUENCIAL_ESPECIE_DEFAULT FROM KODRU_MAT.PARAMETRO_MATERIAIS P WHERE P.CODIGO_EMPRESA = :E "
                "AND EXISTS (SELECT 1 FROM KODRU_FIN.ESPECIE_TITULO_USUARIO U WHERE U.ID_ESPECIE_TITULO = P.SEQUENCIAL_ESPECIE_DEFAULT "
                "AND UPPER(TRIM(U.USUARIO)) = :U)",
                {{"E", Variant(CodigoEmpresa)}, {"U", Variant(usuario)}});
    if (!p->IsEmpty() && !p->Fields[0]->IsNull()) return p->Fields[0]->Value();
    if (vImportacaoMultiCTe) throw Exception("Espécie de Título não permitida para o usuário! Verifique!");
    Application->MessageBox("Espécie de Título não permitida para o usuário! Verifique!", "Erro", MB_OK | MB_ICONERROR);
    Abort();
}

Variant TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::EmpresaLocalTitulos() {
    // A Null or empty collection company falls back to the invoice's own, so the titles are given
    // a company in both cases.
    const Variant local = EmpresaLocalCobranca();
    return local.IsNullOrEmpty() ? Variant(CodigoEmpresa) : local;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RecusaFornecedorInativo() {
    throw Exception(nNF + " - Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}
