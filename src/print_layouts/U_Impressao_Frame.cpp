// The print-layout frame: queries, formatting, flows, set-up rule and printed mark.

#include "src/print_layouts/U_Impressao_Frame.h"

#include <cmath>
#include <memory>

#include "platform/print/Extenso.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"

namespace impressao {

namespace {

// Both results begin and end with a space, so the tag can stand between a keyword and the next
// word: "SELECT" plus an empty tag still gives "SELECT " before the first column.
std::string Prefixo(const std::string& Tag) { return Tag.empty() ? " " : " " + Tag + " "; }

// Decides in ImprimePosicao whether a value is read straight with AsFloat; other types go through
// their text and StrToFloatDef.
bool EhNumerico(TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftFloat || t == ftCurrency || t == ftBCD ||
           t == ftLargeint || t == ftFMTBcd || t == ftAutoInc;
}

// A lookup that finds no row or a null column counts as key 0, which DadosDaTela uses for "none".
double Numero(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

// Looked up by name at each call, never cached. The exception spares the callers a null test
// before they ask about the transaction.
TDatabase& Banco() {
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    if (!db) throw EDatabaseError("Database Data_Base não encontrado");
    return *db;
}

}  // namespace

// Whichever counterpart is chosen, the party's data comes from the entity E under the same
// _FORNECEDOR aliases, so a position table works for suppliers and clients alike. The only
// parameter is the invoice key, which is what AbreConsultaNota binds.
std::string SqlCabecalho(const TOpcoesCabecalho& o) {
    bool cliente = o.Contraparte == TContraparte::Cliente;
    // TRANSLATE drops dots, dashes and slashes from the document, because only '#' has a
    // counterpart: 11.222.333/0001-44 becomes 11222333000144, the bare digits Documento expects.
    // Address columns prefer the rural property PR and fall back to the entity's own.
    std::string s =
        "SELECT" + Prefixo(o.Tag) +
        "NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA.NOTA_ENTRADA, NOTA_ENTRADA.CODIGO_FORNECEDOR, "
        "NOTA_ENTRADA.CODIGO_EMPRESA, NOTA_ENTRADA.ESPECIE, NOTA_ENTRADA.SERIE, "
        "TO_CHAR(NOTA_ENTRADA.DATA_EMISSAO, 'DD/MM/YYYY') DATA_EMISSAO, "
        "TO_CHAR(NOTA_ENTRADA.DATA_ENTRADA, 'DD/MM/YYYY') DATA_ENTRADA, ";
    // The hour is the database clock at the moment of the query, not a value stored with the
    // invoice.
    if (o.HoraEntrada) s += "TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA_ENTRADA, ";
    s +=
        "NOTA_ENTRADA.TOTAL_PRODUTOS, NOTA_ENTRADA.VALOR_TOTAL, NOTA_ENTRADA.FRETE, NOTA_ENTRADA.OBSERVACOES, "
        "NOTA_ENTRADA.DESPESAS_ACESSORIAS, NOTA_ENTRADA.USO_INTERNO, NOTA_ENTRADA.ESPECIE_VOLUMES, "
        "NOTA_ENTRADA.PESO_BRUTO, NOTA_ENTRADA.PESO_LIQUIDO, NOTA_ENTRADA.DESCONTOS DESCONTO, "
        "E.TIPO_ENTIDADE TIPO_PESSOA, E.ID_ENTIDADE, E.REGIME_ESPECIAL, "
        "LPAD(E.CODIGO_ENTIDADE, 8, '0') || ' - ' || E.NOME RAZAO_SOCIAL_FORNECEDOR, "
        "TRANSLATE(E.CPF_CNPJ, '#.-/', '#') CGC_FORNECEDOR, "
        "NVL(PR.INSCRICAO_PRODUTOR, E.RG_INSCRICAO) IE_FORNECEDOR, "
        "NVL(PR.DESCRICAO, E.ENDERECO || ' ' || E.NUMERO) ENDERECO_FORNECEDOR, "
        "NVL(PR.BAIRRO, E.BAIRRO) BAIRRO_FORNECEDOR, NVL(PR.CEP, E.CEP) CEP_FORNECEDOR, "
        "NVL(C.DESCRICAO, E.CIDADE) CIDADE_FORNECEDOR, NVL(C.UF, E.UF) UF_FORNECEDOR, E.FONE FONE_FORNECEDOR, "
        "EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, SUBSTR(CATEGORIA_NOTA_ENTRADA.DESCRICAO, 1, 40) NOME_CATEGORIA, "
        "CATEGORIA_NOTA_ENTRADA.FRETE EH_FRETE, "
        "NVL(TRANSPORTADORA.RAZAO_SOCIAL, 'O Mesmo') RAZAO_SOCIAL_TRANSPORTADORA, "
        "TRANSPORTADORA.CGC CGC_TRANSPORTADORA, TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA, "
        "TRANSPORTADORA.ENDERECO || ' ' || TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA, "
        "TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA, TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA, "
        "TRANSPORTADORA.UF UF_TRANSPORTADORA, "
        "(SELECT SUM(IE.QUANTIDADE_UND) FROM KODRU_MAT.ITEM_ENTRADA IE "
        "WHERE IE.SEQUENCIAL_NOTA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) QUANTIDADE_VOLUMES, "
        "NVL(TRANSPORTADORA.PLACA_VEICULO, NVL(NOTA_ENTRADA.PLACA_VEICULO, 'DVS')) PLACA_CAMINHAO, "
        "DECODE(TRANSPORTADORA.RAZAO_SOCIAL, 'PROPRIO', 1, 2) TIPO_FRETE, "
        "KODRU_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO, "
        "NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO, "
        "KODRU_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_CALCULO_ICMS, "
        "KODRU_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS, "
        "KODRU_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI "
        "FROM KODRU_MAT.NOTA_ENTRADA, KODRU_FIS.EMPRESA, KODRU_MAT.CATEGORIA_NOTA_ENTRADA, KODRU_VEN.ENTIDADE E, "
        "KODRU_PEC.PROPRIEDADE_RURAL PR, KODRU_FIN.CIDADE C, KODRU_FIN.CEP, ";
    // The table added here and the join chosen by the same flag below belong together: the alias
    // CL or F exists only in its own variant.
    s += cliente ? "KODRU_FIN.CLIENTE CL, " : "KODRU_MAT.FORNECEDOR F, ";
    s +=
        "KODRU_VEN.TRANSPORTADORA, KODRU_MAT.NATUREZA_OPERACAO "
        "WHERE EMPRESA.CODIGO_EMPRESA = NOTA_ENTRADA.CODIGO_EMPRESA "
        "AND CATEGORIA_NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA ";
    s += cliente ? "AND NOTA_ENTRADA.CODIGO_CLIENTE = CL.CODIGO_CLIENTE AND CL.ID_ENTIDADE = E.ID_ENTIDADE "
                 : "AND NOTA_ENTRADA.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR AND F.ID_ENTIDADE = E.ID_ENTIDADE ";
    // The (+) joins keep the header row when the invoice has no rural property, city, carrier or
    // operation nature. With inner joins such an invoice would give no header at all; here the NVL
    // fallbacks fill the gaps.
    s +=
        "AND NOTA_ENTRADA.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL(+) AND PR.CEP = CEP.CEP(+) "
        "AND CEP.CODIGO_CIDADE = C.ID_CIDADE(+) "
        "AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA(+) "
        "AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = "
        "KODRU_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) "
        "AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA";
    return s;
}

// Options change where a value comes from, not its alias: VALOR_UNITARIO and DESCRICAO are there
// in every variant, so the item tables need no variants of their own.
std::string SqlItens(const TOpcoesItens& o) {
    std::string s = "SELECT" + Prefixo(o.Tag) + "I.QUANTIDADE_UND, I.UNIDADE_ENTRADA, ";
    s += o.ValorUnitarioProprio ? "I.VALOR_UNITARIO, " : "I.VALOR_UNITARIO_ITEM VALOR_UNITARIO, ";
    s += "I.VALOR_TOTAL, I.CODIGO_MATERIAL, ";
    s += o.DescricaoDoMaterial ? "M.NOME DESCRICAO, " : "NVL(I.DETALHES, M.NOME) DESCRICAO, ";
    s += "C.CODIGO_NCM, I.CODIGO_SITUACAO_TRIBUTARIA, 0 DESCONTO, I.ICMS ALIQUOTA_ICMS";
    // The window count is taken after the WHERE, so it counts only the items that pass FiltroTipo,
    // and a layout knows the total from the first row.
    if (o.QtdItens) s += ", COUNT(*) OVER () QTD_ITENS";
    if (o.TipoMaterial) s += ", M.TIPO_MATERIAL";
    if (o.CodigoClassificacao) s += ", C.CODIGO_CLASSIFICACAO";
    s += " FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.MATERIAL M, KODRU_FIS.CLASSIFICACAO_FISCAL C";
    if (o.ClassificacaoPeloProduto) s += ", KODRU_VEN.PRODUTO P";
    s += " WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND ";
    // Outer joins on both paths: an item whose material has no classification still prints, with
    // an empty CODIGO_NCM. The product path needs the table P added to the FROM under the same
    // option.
    s += o.ClassificacaoPeloProduto
             ? "P.CODIGO_MATERIAL(+) = M.CODIGO_MATERIAL AND C.ID_CLASSIFICACAO_FISCAL(+) = P.ID_CLASSIFICACAO_FISCAL"
             : "C.ID_CLASSIFICACAO_FISCAL(+) = M.ID_CLASSIFICACAO_FISCAL";
    // The filter is a ready SQL condition over the aliases I, M, C (and P when joined), given
    // without a leading AND.
    if (!o.FiltroTipo.empty()) s += " AND " + o.FiltroTipo;
    // The item key breaks ties between equal material names, so a reprint lists the items in the
    // same order.
    s += " AND I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ORDER BY M.NOME, I.SEQUENCIAL_ITEM_ENTRADA";
    return s;
}

// The client is not joined to the invoice: its row comes from :CODIGO_CLIENTE alone, the invoice
// from its key. AbreConsultaNota binds only the key before opening, so a caller of this query has
// to bind the client, and the property or carrier when asked for, before Open.
std::string SqlCabecalhoCliente(const std::string& Tag, bool TransportadoraObrigatoria, bool Propriedade) {
    // Several values go out under two aliases, such as the observations, the ICMS and the IPI
    // amounts, and position tables may name either. Dates stay date columns here, while
    // SqlCabecalho turns them into text.
    std::string s =
        "SELECT" + Prefixo(Tag) +
        "N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.CODIGO_FORNECEDOR, N.CODIGO_EMPRESA, N.ESPECIE, N.SERIE, "
        "N.DATA_ENTRADA, N.DATA_EMISSAO, N.TOTAL_PRODUTOS, N.VALOR_TOTAL, N.FRETE, N.DESPESAS_ACESSORIAS, "
        "N.USO_INTERNO, N.ESPECIE_VOLUMES, N.SITUACAO, N.PESO_BRUTO, N.PESO_LIQUIDO, "
        "N.OBSERVACOES OBSERVACOES_CORPO, N.OBSERVACOES OBSERVACAO_NOTA, N.DESCONTOS DESCONTO, "
        "DECODE(T.RAZAO_SOCIAL, NULL, 'O Mesmo', T.RAZAO_SOCIAL) RAZAO_SOCIAL_TRANSPORTADORA, "
        "T.UF UF_TRANSPORTADORA, T.CGC CGC_TRANSPORTADORA, T.BAIRRO BAIRRO_TRANSPORTADORA, "
        "T.CIDADE CIDADE_TRANSPORTADORA, T.INSCRICAO_ESTADUAL IE_TRANSPORTADORA, "
        "T.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP, T.ENDERECO || ' ' || T.NUMERO ENDERECO_TRANSPORTADORA, "
        "(SELECT SUM(IE.QUANTIDADE_UND) FROM KODRU_MAT.ITEM_ENTRADA IE "
        "WHERE IE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) QUANTIDADE_VOLUMES, '2' TIPO_FRETE, "
        "CL.CODIGO_CLIENTE, CL.NOME_FANTAZIA, CL.TIPO_PESSOA, CL.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, "
        "CL.CGC CGC_CLIENTE, CL.FONE FONE_CLIENTE, CL.FAX FAX_CLIENTE, ";
    // Both branches must supply the same _CLIENTE aliases, since the tables read columns by name;
    // only CNPJ_PROPRIEDADE is particular to the property. Without a property, a client whose UF
    // is 'EX' gets blank registration, CEP and UF.
    if (Propriedade)
        s += "PRC.ENDERECO ENDERECO_CLIENTE, NVL(PRC.BAIRRO, 'null') BAIRRO_CLIENTE, "
             "DECODE(PRC.INSCRICAO_ESTADUAL, NULL, PRC.INSCRICAO_PRODUTOR, PRC.INSCRICAO_ESTADUAL) "
             "INSCRICAO_ESTADUAL_CLIENTE, "
             "DECODE(PRC.INSCRICAO_ESTADUAL, NULL, PRC.INSCRICAO_PRODUTOR, PRC.INSCRICAO_ESTADUAL) IE_CLIENTE, "
             "PRC.CNPJ CNPJ_PROPRIEDADE, NVL(PRC.CIDADE, 'null') CIDADE_CLIENTE, PRC.CEP CEP_CLIENTE, "
             "NVL(PRC.UF, 'null') UF_CLIENTE, ";
    else
        s += "CL.ENDERECO || ' ' || CL.NUMERO ENDERECO_CLIENTE, CL.BAIRRO BAIRRO_CLIENTE, CL.CIDADE CIDADE_CLIENTE, "
             "DECODE(CL.UF, 'EX', '', CL.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL_CLIENTE, "
             "DECODE(CL.UF, 'EX', '', CL.INSCRICAO_ESTADUAL) IE_CLIENTE, "
             "DECODE(CL.UF, 'EX', '', CL.CEP) CEP_CLIENTE, DECODE(CL.UF, 'EX', '', CL.UF) UF_CLIENTE, ";
    s +=
        "KODRU_MAT.F_NATUREZA_OPERACAO(N.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO, "
        "NO.NOME DESCRICAO_NATUREZA_OPERACAO, "
        "KODRU_MAT.F_ALIQUOTA_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS, "
        "KODRU_MAT.F_BASE_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS, "
        "KODRU_MAT.F_VALOR_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS, "
        "KODRU_MAT.F_VALOR_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) IMPOSTO_ICMS, "
        "KODRU_MAT.F_VALOR_IPI(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI, "
        "KODRU_MAT.F_VALOR_IPI(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_TOTAL_IPI "
        "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_FIN.CLIENTE CL, KODRU_MAT.NATUREZA_OPERACAO NO, "
        "KODRU_VEN.TRANSPORTADORA T";
    // Propriedade acts in three places, the columns, this table and the final filter. Dropping
    // just one leaves an undefined alias or joins every property to the invoice.
    if (Propriedade) s += ", KODRU_COOP.PROPRIEDADE_RURAL PRC";
    s +=
        " WHERE CL.CODIGO_CLIENTE = :CODIGO_CLIENTE "
        "AND NO.CODIGO_NATUREZA_OPERACAO(+) = KODRU_MAT.NATUREZA_DEVOLUCAO(N.SEQUENCIAL_NOTA_ENTRADA) "
        "AND N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND ";
    // With the invoice's carrier 15 and :TRANSPORTADORA 40, carrier 15 is taken; with a null
    // carrier, 40. The parameter exists only in the first form, so binding it is tied to the same
    // flag.
    s += TransportadoraObrigatoria
             ? "T.SEQUENCIAL_TRANSPORTADORA = NVL(N.SEQUENCIAL_TRANSPORTADORA, :TRANSPORTADORA)"
             : "N.SEQUENCIAL_TRANSPORTADORA = T.SEQUENCIAL_TRANSPORTADORA(+)";
    if (Propriedade) s += " AND PRC.ID_PROPRIEDADE_RURAL = :PROPRIEDADE";
    return s;
}

// Restricted to payables of species 'TIT'. The due date arrives as text, ready to print, but VALOR
// stays a number so that a mask can format it.
std::string SqlTitulos(const std::string& Tag) {
    return "SELECT" + Prefixo(Tag) +
           "T.NUMERO_TITULO, TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY') DATA_VENCIMENTO, T.VALOR "
           "FROM KODRU_FIN.TITULO_PAGAR T, KODRU_MAT.NOTA_ENTRADA N, KODRU_FIN.ESPECIE_TITULO ES "
           "WHERE N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA "
           "AND ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO AND ES.CODIGO_ESPECIE = 'TIT' "
           "AND N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA";
}

// The query belongs to Owner, so callers don't free it; if Open raises, it still goes with its
// Owner. The SQL has to contain :SEQUENCIAL_NOTA_ENTRADA, or ParamByName raises.
TQuery* AbreConsultaNota(TComponent* Owner, const std::string& SQL, double Chave) {
    auto* q = Create<TQuery>(Owner);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(SQL);
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(Chave);
    q->Open();
    return q;
}

std::string Mascara(const std::string& Mask, double Valor) { return FormatFloat(Mask, Valor); }

// The length alone chooses the mask, and the text must be bare digits: 11222333000144 becomes
// 11.222.333/0001-44 and 11122233344 becomes 111.222.333-44. An empty text still comes out as the
// bare separators.
std::string Documento(const std::string& Doc) {
    if (Length(Doc) > 11)
        return Copy(Doc, 1, 2) + "." + Copy(Doc, 3, 3) + "." + Copy(Doc, 6, 3) + "/" + Copy(Doc, 9, 4) + "-" +
               Copy(Doc, 13, 2);
    return Copy(Doc, 1, 3) + "." + Copy(Doc, 4, 3) + "." + Copy(Doc, 7, 3) + "-" + Copy(Doc, 10, 2);
}

std::string Direita(const std::string& Texto, int N) { return AlinhaDireita(Texto, N); }

std::string Copia(const std::string& Texto, int Inicio, int N) { return Copy(Texto, Inicio, N); }

// Marks keep their order and unknown letters are skipped: "NC" gives negrito, then comp12.
std::vector<TFonte> Fontes(const std::string& Marcas) {
    std::vector<TFonte> f;
    for (char c : Marcas) {
        switch (c) {
            case 'N': f.push_back(TFonte::negrito); break;
            case 'E': f.push_back(TFonte::expandido); break;
            case 'C': f.push_back(TFonte::comp12); break;
            case 'D': f.push_back(TFonte::comp17); break;
            case 'V': f.push_back(TFonte::comp20); break;
            default: break;
        }
    }
    return f;
}

// Works in three steps: gets the text (and number) of the content, applies the format parts from
// left to right, then aligns and prints. Dados is touched only for column contents, so a table of
// literals needs no dataset.
void ImprimePosicao(TRDprint& RD, TDataSet* Dados, const TPosicao& P, int Linha) {
    const std::string_view c = P.Conteudo;
    // The format's parts in place: a table's rows are laid out on every print.
    const std::string_view formato = P.Formato ? P.Formato : "";
    std::string texto;
    bool numero = false;
    double valor = 0;
    // A literal loses its two quotes and has no number, so "pos" would suppress it and a mask
    // would print zero in its place.
    if (!c.empty() && c.front() == '"') {
        texto = c.substr(1, c.size() - 2);
    } else {
        TField* f = Dados->FieldByName(c);
        const bool nulo = f->IsNull();
        // A number whose mask comes first is printed through the mask alone: its text is not made.
        if (EhNumerico(f->DataType()) && formato.substr(0, 2) == "m:") {
            // A null number leaves numero false, and the mask then prints it as zero; blank output
            // for it takes a "pos" before the mask.
            numero = !nulo;
            if (numero) valor = f->AsFloat();
        } else {
            // Also the path of numeric columns whose format does not begin with a mask. Text that
            // is no number counts as 0, so "pos" hides it.
            texto = f->AsString();
            if (!nulo) {
                numero = true;
                valor = EhNumerico(f->DataType()) ? f->AsFloat() : StrToFloatDef(texto, 0);
            }
        }
    }
    std::string_view fontes;
    int direita = 0;
    // Example: "pos;m:#,##0.00;r12" with 1234.5 passes the test, becomes 1.234,50 and is padded to
    // 12 at the end. As every ';' splits the format, a mask can't use FormatFloat's own ';'
    // sections. An empty format makes one idle pass.
    for (std::size_t inicio = 0; inicio <= formato.size();) {
        std::size_t fim = formato.find(';', inicio);
        if (fim == std::string_view::npos) fim = formato.size();
        const std::string_view parte = formato.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (parte.empty()) continue;
        if (parte == "pos") {
            // Leaves the whole row unprinted, whatever parts came before; null values stop here
            // too.
            if (!numero || valor <= 0) return;
        } else if (parte.substr(0, 2) == "m:") {
            // Replaces the text made so far, so a cut or other text part only has effect after the
            // mask.
            texto = FormatFloat(parte.substr(2), numero ? valor : 0);
        } else if (parte == "doc") {
            texto = Documento(texto);
        } else if (parte == "semacento") {
            texto = RemoveAcentos(texto);
        } else if (parte.substr(0, 2) == "f:") {
            fontes = parte.substr(2);
        } else if (parte[0] == 'r') {
            // Only noted here and applied after the loop. This test and the next look at the first
            // letter alone, so a new part starting with r or c has to be tested above them. A
            // width that is no number makes stoi raise.
            direita = std::stoi(std::string(parte.substr(1)));
        } else if (parte[0] == 'c') {
            // Cuts at once, so its place in the list matters: "c5" turns PARAFUSO into PARAF, and
            // a later part works on that.
            texto = Copy(texto, 1, std::stoi(std::string(parte.substr(1))));
        }
    }
    // Alignment waits for the final text; done earlier, a mask or cut that followed would undo the
    // padding.
    if (direita) texto = Direita(texto, direita);
    int linha = Linha ? Linha : P.Linha;
    // Imp serves rows without marks; ImpF runs only when an "f:" part was given, and of several
    // such parts the last counts.
    if (fontes.empty()) RD.Imp(linha, P.Coluna, texto);
    else RD.ImpF(linha, P.Coluna, texto, Fontes(std::string(fontes)));
}

void ImprimeTabela(TRDprint& RD, TDataSet* Dados, const std::vector<TPosicao>& Tabela, int Linha) {
    for (const auto& p : Tabela) ImprimePosicao(RD, Dados, p, Linha);
}

void ImprimeMarcas(TRDprint& RD, const std::vector<TMarca>& Marcas) {
    for (const auto& m : Marcas) RD.Imp(m.Linha, m.Coluna, m.Texto);
}

// With Largura 60 and Maximo 3, a text of 130 characters gives slices of 60, 60 and 10. What lies
// beyond Maximo times Largura (180 here) is left out. Only slices past the end are empty; one made
// of spaces is kept.
std::vector<std::string> FatiasObservacao(const std::string& Observacoes, int Largura, int Maximo) {
    std::string t = JuntaLinhas(Observacoes);
    std::vector<std::string> r;
    for (int i = 0; i < Maximo; ++i) {
        std::string f = Copy(t, 1 + i * Largura, Largura);
        if (!f.empty()) r.push_back(f);
    }
    return r;
}

// Same slicing as FatiasObservacao, at a fixed width: 130 characters with Maximo 2 give 80 and 50.
// The converter has no owner, so the unique_ptr frees it even if an exception passes.
std::vector<std::string> FatiasExtenso(double Valor, int Maximo) {
    std::unique_ptr<TExtenso, TComponentFree> e(Create<TExtenso>(nullptr));
    e->SetValor(Valor);
    std::string t = AnsiUpperCase(e->Texto());
    std::vector<std::string> r;
    for (int i = 0; i < Maximo; ++i) {
        std::string f = Copy(t, 1 + i * 80, 80);
        if (!f.empty()) r.push_back(RemoveAcentos(f));
    }
    return r;
}

// Only a failing Open counts as a read failure; an invoice that isn't found opens normally and
// returns 0, with or without AvisaFalha.
double EmpresaDaNota(double Chave, const std::string& Tag, bool AvisaFalha) {
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText("SELECT" + Prefixo(Tag) +
                   "codigo_empresa FROM kodru_mat.nota_entrada WHERE sequencial_nota_entrada = :nota_entrada");
    q->ParamByName("nota_entrada")->SetAsFloat(Chave);
    try {
        q->Open();
    } catch (const Exception&) {
        // Rethrows the original database error, so the caller sees its own message.
        if (!AvisaFalha) throw;
        // Going on as company 0 would print a form for an invoice that could not be read.
        Application->MessageBox("Nota Fiscal não encontrada para impressão.", ".:: Advertência ::.",
                                MB_OK | MB_ICONWARNING);
        Abort();
    }
    return q->Eof() ? 0 : q->FieldByName("codigo_empresa")->AsFloat();
}

void AbortaSilencioso() { Abort(); }

// The report is abandoned before Abort, because Abort raises and nothing after it runs.
void RecusaExcesso(TRDprint& RD) {
    Application->MessageBox("A nota possui mais itens que o permitido!", "Informação", MB_OK | MB_ICONINFORMATION);
    RD.Abortar();
    Abort();
}

// The component's Tag is the memory, so several reports on the same printer component ask once. It
// is set after Setup returns: a Setup that raises is offered again next time, one that returns is
// not.
void RegraSetup(TRDprint& RD) {
    if (RD.Tag() == 0) {
        RD.Setup();
        RD.SetTag(1);
    }
}

void MarcaImpressa(double Chave, const std::string& Tag) {
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    // COMMIT joins the block only when no transaction is open. Inside one, committing here would
    // end the caller's transaction early, and NumeraPrimeiraImpressao could no longer roll back
    // the number and the mark together.
    q->SQL.SetText("BEGIN UPDATE" + Prefixo(Tag) +
                   "KODRU_MAT.NOTA_ENTRADA SET USO_INTERNO = 'I' "
                   "WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA;" +
                   std::string(Banco().InTransaction() ? "" : " COMMIT;") + " END;");
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(Chave);
    q->ExecSQL();
}

// The state is read before Fechar, so the answer doesn't depend on what closing does to it.
// RegraSetup has to run earlier, since a cancel there is what this looks for.
bool FechaEntregue(TRDprint& RD) {
    bool entregue = !RD.Abandonado();
    RD.Fechar();
    return entregue;
}

// The report is closed even with no keys. Outside a transaction each mark commits by itself, so an
// error on the third invoice leaves the first two marked.
void FechaEMarca(TRDprint& RD, const std::vector<double>& Chaves, const std::string& Tag) {
    // A cancelled set-up printed nothing: the invoices stay unprinted.
    if (FechaEntregue(RD))
        for (double k : Chaves) MarcaImpressa(k, Tag);
}

void FechaPaginaUnica(TRDprint& RD, double Chave, const std::string& Tag) {
    RD.Novapagina();
    RegraSetup(RD);
    FechaEMarca(RD, {Chave}, Tag);
}

// Unlike FechaPaginaUnica, no Novapagina is issued here: the pages of a continuous form are
// advanced while the items are laid out.
void FechaContinuo(TRDprint& RD, const std::vector<double>& Impressas, const std::string& Tag) {
    RegraSetup(RD);
    FechaEMarca(RD, Impressas, Tag);
}

// Prints items one per line below L0, breaking pages with a carried total, then the observations
// under the last item. F.Item must be set; Cabecalho and Asteriscos may be empty. F.Item should
// leave the cursor of Itens where it is, as this loop moves it.
int ExecutaFluxoContinuo(TRDprint& RD, TQuery& Itens, const std::string& Observacoes, const TFluxoContinuo& F) {
    std::string obs = JuntaLinhas(Observacoes);
    // Rounds up to whole lines of 130: 0 characters need 0 lines, 130 need 1 and 131 need 2.
    int linhasObs = static_cast<int>((Length(obs) + 129) / 130);
    int linha = F.L0, naPagina = 0, indice = 0;
    double total = 0;
    // Captures total by reference, so each call prints the sum at that moment.
    auto transporte = [&](const char* rotulo, int l) {
        RD.Imp(l, F.ColunaTransporte, std::string(rotulo) + Mascara("##,###,##0.00", total));
    };
    int qtd = Itens.RecordCount();
    Itens.First();
    while (!Itens.Eof()) {
        ++linha;
        ++indice;
        ++naPagina;
        // Breaks when the page is full, or before the last item when the observations would not
        // fit below it. With M = 10 and 3 observation lines, a last item in position 8 moves to a
        // new page (8 + 3 > 10), while one in position 7 stays.
        bool quebra = naPagina > F.M || (indice == qtd && naPagina + linhasObs > F.M);
        if (quebra) {
            transporte("A TRANSPORTAR....           ", linha);
            if (F.Asteriscos) F.Asteriscos();
            RD.Novapagina();
            if (F.Cabecalho) F.Cabecalho();
            linha = F.L0;
            ++linha;
            transporte("DE TRANSPORTE....           ", linha);
            // The carry line and the pending item already take two places, so a following page
            // holds M - 1 items.
            naPagina = 2;
            ++linha;
        }
        F.Item(linha);
        // Added after the break test, so a carry covers only the items already printed, not the
        // one moving to the next page.
        total += Itens.FieldByName("VALOR_TOTAL")->AsFloat();
        Itens.Next();
    }
    // An invoice without items prints no observations either. The loop drops 130 characters a turn
    // and stops once only blanks remain.
    if (qtd > 0) {
        std::string resto = obs;
        while (!Trim(resto).empty()) {
            ++linha;
            RD.Imp(linha, F.ColunaObservacao, Copy(resto, 1, 130));
            resto = Copy(resto, 131);
        }
    }
    return linha;
}

// The screen's dataset is accepted only if it is open, has a row and stands on this very invoice;
// otherwise another invoice's client could be printed. In the fallback Nota stays null, so a
// numbering fed from it leaves the screen alone.
TDadosTela DadosDaTela(TComponent* Owner, double Chave) {
    TDadosTela d;
    TDataSet* q = Owner ? dynamic_cast<TDataSet*>(Owner->FindComponent("Q_Nota_Entrada")) : nullptr;
    if (q && q->Active() && !q->Eof() && q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat() == Chave) {
        d.Nota = q;
        d.CodigoCliente = q->FieldByName("CODIGO_CLIENTE")->AsFloat();
        d.SequencialTransportadora = q->FieldByName("SEQUENCIAL_TRANSPORTADORA")->AsFloat();
        return d;
    }
    // No screen standing on the invoice (the host's own print command): the invoice's row.
    d.CodigoCliente =
        Numero(BuscaValor("KODRU_MAT.NOTA_ENTRADA", "CODIGO_CLIENTE", "SEQUENCIAL_NOTA_ENTRADA", "", Variant(Chave)));
    d.SequencialTransportadora = Numero(
        BuscaValor("KODRU_MAT.NOTA_ENTRADA", "SEQUENCIAL_TRANSPORTADORA", "SEQUENCIAL_NOTA_ENTRADA", "", Variant(Chave)));
    return d;
}

// 1234567 prints as 234567 and 42 as 42. Zeros inside the last six stay: 1000005 gives 000005.
std::string NumeroImpresso(double Numero) {
    std::string s = FloatToStr(Numero);
    return Length(s) > 6 ? Copy(s, Length(s) - 5, 6) : s;
}

// The order matters: draw the number, show it on the screen's header, lay out, write, mark,
// commit. Any exception on the way, the silent abort included, lands in the catch, which undoes
// the work and passes it on.
double NumeraPrimeiraImpressao(const TPrimeiraImpressao& P, const std::function<bool(double Numero)>& Imprime) {
    TDatabase& db = Banco();
    // A transaction already open is joined, and the Commit or Rollback below ends it together with
    // whatever the caller did in it.
    if (!db.InTransaction()) db.StartTransaction();
    auto* tela = dynamic_cast<TDBDataSet*>(P.NotaTela);
    try {
        double numero = P.Proximo();
        if (P.NotaTela) {
            // A header already being edited or inserted keeps its pending changes, and Post saves
            // them along with the number.
            if (P.NotaTela->State() != dsEdit && P.NotaTela->State() != dsInsert) P.NotaTela->Edit();
            P.NotaTela->FieldByName("NOTA_ENTRADA")->SetAsFloat(numero);
            P.NotaTela->Post();
        }
        // Abort raises, so a report that was not delivered takes the same rollback path as an
        // error.
        if (!Imprime(numero)) Abort();
        if (P.Grava) P.Grava(numero);
        // Runs inside the transaction, so MarcaImpressa adds no COMMIT and the mark stands or
        // falls with the number.
        MarcaImpressa(P.Chave, P.Tag);
        db.Commit();
        // The cached changes are let go only after the commit has succeeded; before it,
        // CancelUpdates could no longer restore the header.
        if (tela && tela->CachedUpdates) tela->CommitUpdates();
        return numero;
    } catch (...) {
        if (db.InTransaction()) db.Rollback();
        if (tela && tela->CachedUpdates) tela->CancelUpdates();
        throw;
    }
}

TPrimeiraImpressao NumeracaoSequenciaSaida(TDataSet* NotaTela, double Chave, double Empresa, const std::string& Tag,
                                           double Propriedade) {
    // Shared by both lambdas: Proximo records whether the company has a sequence row, and Grava
    // chooses insert or update by it. Grava therefore relies on Proximo having run first. Being a
    // shared pointer, it outlives this function and survives copies of the struct.
    auto semLinha = std::make_shared<bool>(false);
    TPrimeiraImpressao p;
    p.Chave = Chave;
    p.Tag = Tag;
    p.NotaTela = NotaTela;
    p.Proximo = [=] {
        std::unique_ptr<TQuery, TComponentFree> trava(Create<TQuery>(nullptr));
        trava->DatabaseName = "Data_Base";
        // The lock lasts until the transaction ends, so another station can't draw the same number
        // between this read and the write in Grava. Outside a transaction it would not protect the
        // interval.
        trava->SQL.SetText("Begin lock table kodru_mat.nota_saida_sequencia in exclusive mode; End; ");
        trava->ExecSQL();
        std::unique_ptr<TQuery, TComponentFree> prox(Create<TQuery>(nullptr));
        prox->DatabaseName = "Data_Base";
        prox->SQL.SetText("Select" + Prefixo(Tag) +
                          "Max(sequencia_nota) + 1 proxima_nota from kodru_mat.nota_saida_sequencia "
                          "where codigo_empresa = :empresa");
        prox->ParamByName("empresa")->SetAsFloat(Empresa);
        prox->Open();
        *semLinha = prox->Eof() || prox->FieldByName("proxima_nota")->IsNull();
        // A company without its sequence row starts it at 1 instead of giving every first print 0.
        double numero = *semLinha ? 1 : prox->FieldByName("proxima_nota")->AsFloat();
        std::string digitos = FloatToStr(numero);
        // A number ending in six zeros is skipped, since NumeroImpresso would print it as 000000:
        // after 999999 comes 1000001, not 1000000.
        if (Length(digitos) > 6 && Copy(digitos, Length(digitos) - 5, 6) == "000000") numero += 1;
        return numero;
    };
    // One block writes the sequence, the invoice and the stock ledger, so they change together. It
    // has no COMMIT, because NumeraPrimeiraImpressao ends the transaction.
    p.Grava = [=](double numero) {
        std::unique_ptr<TQuery, TComponentFree> bloco(Create<TQuery>(nullptr));
        bloco->DatabaseName = "Data_Base";
        std::string sql = "Begin ";
        sql += *semLinha ? "insert into kodru_mat.nota_saida_sequencia (codigo_empresa, sequencia_nota) "
                           "values (:empresa, :nota); "
                         : "update" + Prefixo(Tag) +
                               "kodru_mat.nota_saida_sequencia set sequencia_nota = :nota where codigo_empresa = :empresa; ";
        sql += "update kodru_mat.nota_entrada set nota_entrada = :nota";
        // Without a chosen property the invoice keeps the one it has. The parameter exists only in
        // this case, which is why its binding below repeats the test.
        if (Propriedade != 0) sql += ", id_propriedade_rural = :propriedade";
        sql += " where sequencial_nota_entrada = :sequencial_nota_entrada; ";
        sql +=
            "update kodru_mat.conta_corrente_estoque set documento = :documento where sequencial_material in "
            "(select sequencial_material from kodru_mat.item_entrada where sequencial_nota_entrada = "
            ":sequencial_nota_entrada); End;";
        bloco->SQL.SetText(sql);
        bloco->ParamByName("nota")->SetAsFloat(numero);
        bloco->ParamByName("documento")->SetAsFloat(numero);
        bloco->ParamByName("empresa")->SetAsFloat(Empresa);
        bloco->ParamByName("sequencial_nota_entrada")->SetAsFloat(Chave);
        if (Propriedade != 0) bloco->ParamByName("propriedade")->SetAsFloat(Propriedade);
        bloco->ExecSQL();
    };
    return p;
}

}  // namespace impressao
