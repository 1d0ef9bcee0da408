// Pipe-layout NF-e text: one record per line, the identifier and every field followed by "|",
// each line ended by a lone carriage return, as the outside emitter imports it.

#include "src/edoc/U_NFe.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ShellAPI.h"
#include "src/core/C_Global_Form.h"
#include "src/core/Rotinas.h"
#include "src/core/U_Preview.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_GeraNFe.h"
#include "src/edoc/U_eDocLogotipo.h"
#include "src/edoc/U_eDocMontaRelatorio.h"
#include "src/edoc/U_NFe_Consultas.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// The query has no owner; the returned pointer frees it at the end of the caller's scope, also
// when an exception passes through. It comes back closed, so the caller sets its parameters and
// opens or executes it.
QueryPtr NovaConsulta(const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

const char CR = '\r';
// Counted in characters, because Corta skips UTF-8 continuation bytes; the same text may take more
// bytes than this.
const size_t kLimiteComplemento = 4344;

// A column the row does not have reads as empty text. Its "|" is still written, so the fields
// after it keep their position in the record.
std::string Campo(const TLinhaNFe& l, const std::string& nome) {
    auto it = l.find(nome);
    return it == l.end() ? std::string() : it->second;
}

// Builds the text in one growing string. Registro writes a whole line: "H" with nItem 1 and an
// empty infAdProd gives "H|1||" and the line end. Where the fields depend on a situation, Abre,
// one or more Campos and Fecha write the line in pieces, and nothing else may be appended between
// Abre and Fecha.
class TTexto {
public:
    std::string texto;
    void Registro(const std::string& id, const TLinhaNFe& l, std::initializer_list<const char*> campos) {
        texto += id + "|";
        for (const char* c : campos) texto += Campo(l, c) + "|";
        texto += CR;
    }
    void Vazio(const std::string& id) { texto += id + "|" + CR; }
    // A record whose fields follow the identifier without a line end, closed by Fecha.
    void Abre(const std::string& id) { texto += id + "|"; }
    void Campos(const TLinhaNFe& l, std::initializer_list<const char*> campos) {
        for (const char* c : campos) texto += Campo(l, c) + "|";
    }
    void Fecha() { texto += CR; }
};

// Returns at most n characters of s. The cut falls on the first byte of character n + 1, so a
// multi-byte character is never split: Corta("ação", 2) stops at the lead byte of "ã" and returns
// the three bytes of "aç".
std::string Corta(const std::string& s, size_t n) {
    // Characters, not bytes: UTF-8 continuation bytes do not count.
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == n) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

// The situation as a number; -1 when it is not one.
int Situacao(const std::string& s) {
    std::string t = Trim(s);
    // The empty test is needed because all_of is true for an empty range. "01" and " 1 " both give
    // 1; blank text or "1A" gives -1.
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); })) return -1;
    // At most six digits reach stoi, so it can neither overflow nor throw.
    if (t.size() > 6) return -1;
    return std::stoi(t);
}

// Accepts 1 to 4, 6 to 9 and 99. The -1 that Situacao returns for blank or non-numeric text is
// refused as well, which is how an item without a situation stops the note.
bool SituacaoPisCofinsAceita(int cst) { return (cst >= 1 && cst <= 4) || (cst >= 6 && cst <= 9) || cst == 99; }

// Decides two things in Item that must agree: whether the IPI line carries vIPI and whether the
// O10 record follows it.
bool IpiComValor(int cst) { return cst == 0 || cst == 49 || cst == 50 || cst == 99; }

// Writes the records of one item, from H to S. The row supplies the suffix of the N, O, Q and S
// identifiers (TAG_N, TAG_O07_O08, TAG_Q, TAG_S) while the code here picks the fields from the
// situation, so a change to one side has to be matched on the other. The names in each list give
// the order of the fields in the line.
void Item(TTexto& t, const TLinhaNFe& i) {
    t.Registro("H", i, {"nItem", "infAdProd"});
    t.Registro("I", i, {"cProd", "cEAN", "xProd", "NCM", "EX_TIPI", "genero", "CFOP", "uCom", "qCom", "vUnCom",
                        "vProd", "cEANtrib", "uTrib", "qTrib", "vUnTrib", "vFrete", "vSeg", "vDesc"});
    t.Vazio("M");
    t.Vazio("N");
    // The line stays open because its length depends on CST: with TAG_N "02" and CST "00" it
    // starts "N02|", then come orig and the five fields of that situation.
    t.Abre("N" + Campo(i, "TAG_N"));
    t.Campos(i, {"orig"});
    const std::string cst = Campo(i, "CST");
    // Only 40, 41 and 50 are compared as numbers; the other situations are compared as exact
    // two-character text, so a CST of zero has to arrive as "00".
    const int ncst = Situacao(cst);
    if (cst == "00")
        t.Campos(i, {"CST", "modBC", "vBC", "pICMS", "vICMS"});
    else if (cst == "10")
        t.Campos(i, {"CST", "modBC", "vBC", "pICMS", "vICMS", "modBCST", "pMVast", "pRedBCST", "vBCST", "pICMSST",
                     "vICMSST"});
    else if (cst == "20" || cst == "51")
        t.Campos(i, {"CST", "modBC", "pRedBC", "vBC", "pICMS", "vICMS"});
    else if (cst == "30")
        t.Campos(i, {"CST", "modBCST", "pMVast", "pRedBCST", "vBCST", "pICMSST", "vICMSST"});
    else if (ncst == 40 || ncst == 41 || ncst == 50)
        t.Campos(i, {"CST"});
    else if (cst == "60")
        t.Campos(i, {"CST", "vBCST", "vICMSST"});
    else if (cst == "70" || cst == "90")
        t.Campos(i, {"CST", "modBC", "pRedBC", "vBC", "pICMS", "vICMS", "modBCST", "pMVast", "pRedBCST", "vBCST",
                     "pICMSST", "vICMSST"});
    t.Fecha();

    // Without the exact text "SIM" the item gets no O record at all.
    if (Campo(i, "CRIA_TAG_O") == "SIM") {
        const bool comValor = IpiComValor(Situacao(Campo(i, "CST_IPI")));
        t.Registro("O", i, {"clEnq", "CNPJProd", "cSelo", "qSelo", "cEnq"});
        t.Abre("O" + Campo(i, "TAG_O07_O08"));
        t.Campos(i, {"CST_IPI"});
        // vIPI belongs to the line still open, whereas base and rate go to a record of their own
        // after Fecha. Situation 50 gives CST and vIPI plus an O10 line; situation 53 gives the
        // CST alone and no O10.
        if (comValor) t.Campos(i, {"vIPI"});
        t.Fecha();
        if (comValor) t.Registro("O10", i, {"vBCIPI", "pIPI"});
    }

    // TextoNotaNFe has already refused unlisted situations, so the last branch below receives only
    // 4, 6, 7, 8 and 9, which write the situation alone.
    const int pis = Situacao(Campo(i, "CST_PIS"));
    t.Vazio("Q");
    t.Abre("Q" + Campo(i, "TAG_Q"));
    if (pis == 1 || pis == 2)
        t.Campos(i, {"CST_PIS", "vBC_PIS", "pPIS", "vPIS"});
    else if (pis == 3)
        t.Campos(i, {"CST_PIS", "qBCProd", "vAliqProd", "vPIS"});
    else if (pis == 99)
        t.Campos(i, {"CST_PIS", "vPIS"});
    else
        t.Campos(i, {"CST_PIS"});
    t.Fecha();
    // For 99 the main line holds only situation and value, and base and rate follow in Q07; for 1
    // and 2 all four stand on the main line. Q07 has to come after Fecha, or it would run into the
    // open line.
    if (pis == 99) t.Registro("Q07", i, {"vBC_PIS", "pPIS"});
    if (pis != 7) {
        t.Registro("R", i, {"vPIS"});
        t.Registro("R02", i, {"vBC_PIS", "pPIS"});
    }

    // Same scheme as PIS, with S07 in the part of Q07. The key CST_CONFINS must match the column
    // name in the item row exactly as spelled: a key that finds nothing reads as empty, becomes
    // -1, and TextoNotaNFe refuses the note.
    const int cofins = Situacao(Campo(i, "CST_CONFINS"));
    t.Vazio("S");
    t.Abre("S" + Campo(i, "TAG_S"));
    if (cofins == 1 || cofins == 2)
        t.Campos(i, {"CST_CONFINS", "vBC_COFINS", "pCOFINS", "vCOFINS"});
    else if (cofins == 3)
        t.Campos(i, {"CST_CONFINS", "qBCProd_COFINS", "vAliqProd_COFINS", "vCOFINS"});
    else if (cofins == 99)
        t.Campos(i, {"CST_CONFINS", "vCOFINS"});
    else
        t.Campos(i, {"CST_CONFINS"});
    t.Fecha();
    if (cofins == 99) t.Registro("S07", i, {"vBC_COFINS", "pCOFINS"});
}

// True when tpnf equals one of the listed kinds exactly; case and blanks count.
bool Eh(const std::string& tpnf, std::initializer_list<const char*> tipos) {
    for (const char* t : tipos)
        if (tpnf == t) return true;
    return false;
}

}  // namespace

// Orders keys without regard to case, so "nItem" and "NITEM" are the same key in a container that
// uses it. The lambda takes unsigned char because toupper is undefined for the negative values a
// plain char can hold.
bool TMenorSemCaixa::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::toupper(x) < std::toupper(y);
    });
}

// Turns one note, already loaded into memory, into its records from A to Z without touching the
// database. The order of the calls is the order of the lines. The "NOTA FISCAL" line is not part
// of the result; gerarNFe adds it, with a different count for the stored copy and for the file.
std::string TextoNotaNFe(const TNotaTextoNFe& n) {
    // An unlisted situation has no group in the layout: refuse it before anything is written,
    // so no half record ever reaches a file.
    for (const TLinhaNFe& i : n.itens) {
        if (!SituacaoPisCofinsAceita(Situacao(Campo(i, "CST_PIS"))))
            throw Exception("Situação tributária de PIS '" + Campo(i, "CST_PIS") + "' do item " + Campo(i, "nItem") +
                            " não tem registro no arquivo NF-e.");
        if (!SituacaoPisCofinsAceita(Situacao(Campo(i, "CST_CONFINS"))))
            throw Exception("Situação tributária de COFINS '" + Campo(i, "CST_CONFINS") + "' do item " +
                            Campo(i, "nItem") + " não tem registro no arquivo NF-e.");
    }
    const TLinhaNFe& nf = n.nf;
    TTexto t;
    t.Registro("A", nf, {"versao", "id"});
    t.Abre("B");
    t.Campos(nf, {"cUF", "cNF", "natOp", "indPag", "mod", "serie"});
    // The number comes from the note and not from the row's nNF, because gerarNFe may have
    // replaced it with one from its own sequence. That is why the B record is written in two
    // halves around it.
    t.texto += n.numero + "|";
    t.Campos(nf, {"dEmi", "dSaiEnt", "tpNF", "cMunFG", "tpImp", "tpEmis", "cDV", "tpAmb", "finNFe", "procEmi",
                  "verProc"});
    t.Fecha();
    // Referenced notes are written only for these kinds. One with an access key in refNFe gets
    // B13; one whose key is blank gets B14, which identifies it by state, month, CNPJ, model,
    // series and number.
    if (Eh(n.tpnf, {"DE", "DS", "A"}))
        for (const TLinhaNFe& r : n.referenciadas) {
            if (!Trim(Campo(r, "refNFe")).empty())
                t.Registro("B13", r, {"refNFe"});
            else
                t.Registro("B14", r, {"cUF", "AAMM", "CNPJ", "mod", "serie", "nNF"});
        }
    t.Registro("C", nf, {"xNome", "xFant", "IE", "IEST", "IM", "CNAE"});
    t.Registro("C02", nf, {"CNPJ"});
    t.Registro("C05", nf, {"xLgr", "nro", "xCpl", "xBairro", "cMun", "xMun", "UF", "CEP", "cPais", "xPais", "fone"});
    t.Registro("E", nf, {"xNomedest", "IEdest", "ISUF"});
    // The row decides the identifier through TAG_E02_03; the document number is read from CNPJdest
    // whichever identifier it is.
    t.Registro("E" + Campo(nf, "TAG_E02_03"), nf, {"CNPJdest"});
    t.Registro("E05", nf, {"xLgrdest", "nrodest", "xCpldest", "xBairrodest", "cMundest", "xMundest", "UFdest",
                           "CEPdest", "cPaisdest", "xPaisdest", "fonedest"});
    // The delivery place is written only for kind "F", and only when the row names one in
    // SEQUENCIAL_LOCAL_ENTREGA.
    if (n.tpnf == "F" && !Campo(nf, "SEQUENCIAL_LOCAL_ENTREGA").empty())
        t.Registro("G", nf, {"CNPJentr", "xLgrentr", "nroentr", "xCplentr", "xBairroentr", "cMunentr", "xMunentr",
                             "UFentr"});
    for (const TLinhaNFe& i : n.itens) Item(t, i);
    t.Vazio("W");
    t.Registro("W02", nf, {"vBC_ICMS", "vICMS", "vBCST_ICMS", "vST", "vProd", "vFrete", "vSeg", "vDesc", "vII", "vIPI",
                           "vPIS", "vCOFINS", "vOutro", "vNF"});
    t.Registro("X", nf, {"modFrete"});
    // Written piece by piece because one field is translated: an IE_TRANS of "ISENTO" goes out as
    // a single space, any other value unchanged.
    t.Abre("X03");
    t.Campos(nf, {"xNome_TRANS"});
    t.texto += (Campo(nf, "IE_TRANS") == "ISENTO" ? std::string(" ") : Campo(nf, "IE_TRANS")) + "|";
    t.Campos(nf, {"xEnder_TRANS", "UF_TRANS", "xMun_TRANS"});
    t.Fecha();
    // No identifier is added here; the line starts with the text of CPF_CNPJ_TRANS itself.
    t.texto += Campo(nf, "CPF_CNPJ_TRANS") + "|" + CR;
    t.Registro("X18", nf, {"placa", "UF_placa", "RNTC"});
    t.Registro("X26", nf, {"qVol", "esp", "marca", "nVol", "pesoL", "pesoB"});
    if (n.tpnf == "F") t.Registro("X33", nf, {"nLacre"});
    if (Eh(n.tpnf, {"F", "A"})) {
        t.Vazio("Y");
        // The totals are read from the first title only. Without titles an empty row stands in, so
        // the record is still written with its four fields empty: "Y02|||||".
        t.Registro("Y02", n.titulos.empty() ? TLinhaNFe{} : n.titulos.front(), {"NFAT", "VOrig", "VDesc", "VLiq"});
        for (const TLinhaNFe& y : n.titulos) t.Registro("Y07", y, {"NDup", "DVenc", "VDup"});
    }
    // infCpl and the complement form a single field, joined with no separator, so the line cannot
    // be written by Registro.
    t.Abre("Z");
    t.Campos(nf, {"infAdFisco"});
    t.texto += Campo(nf, "infCpl") + n.complemento + "|" + CR;
    return t.texto;
}

// Appends the referenced notes to the complement. For "DS" and "A" a heading and the observacao of
// each row are added; other kinds add nothing, but their text is still trimmed and cut. With no
// referenced notes the complement is returned untouched.
std::string ComplementoReferenciadas(const std::string& tpnf, const std::string& Complemento,
                                     const std::vector<TLinhaNFe>& Referenciadas) {
    if (Referenciadas.empty()) return Complemento;
    std::string referencia;
    if (tpnf == "DS")
        referencia = "Entrada devolução referente a:";
    else if (tpnf == "A") {
        // The first row's TIPO sets the heading for the whole list; a value other than "D" or "C"
        // leaves the observations without a heading.
        const std::string tipo = Campo(Referenciadas.front(), "TIPO");
        if (tipo == "D")
            referencia = "Saída devolução referente a:";
        else if (tipo == "C")
            referencia = "Nota Complementar referente a:";
    }
    if (tpnf == "DS" || tpnf == "A")
        for (const TLinhaNFe& r : Referenciadas) referencia += Campo(r, "observacao");
    // Trimming both parts leaves exactly one space between them, and the outer Trim removes it
    // when one part is empty. "Obs " with kind "DS" and the observation " NF 10" gives "Obs
    // Entrada devolução referente a: NF 10".
    return Corta(Trim(Trim(Complemento) + " " + Trim(referencia)), kLimiteComplemento);
}

// For notes 10 to 12, user "A/B" and suffix "(Romaneio_5)" the name is "NFe_10-12_AB_", the moment
// without separators, then "(Romaneio_5).txt".
std::string NomeArquivoNFe(long long Menor, long long Maior, const std::string& Usuario, TDateTime Momento,
                           const std::string& SufixoCarga) {
    // Drops the characters Windows forbids in file names. Only the user and the suffix pass
    // through it, since they are the free text in the name; a slash left in either would also
    // change the folder.
    auto limpa = [](std::string s) {
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos; }),
                s.end());
        return s;
    };
    return "NFe_" + std::to_string(Menor) + "-" + std::to_string(Maior) + "_" + limpa(Usuario) + "_" +
           FormatDateTime("DDMMYYYYHHMMSS", Momento) + limpa(SufixoCarga) + ".txt";
}

// Copies the current row as text, keyed by column name, so the values remain after the query moves
// on or is freed. If two columns share a name, the later one wins.
TLinhaNFe LinhaNFe(TQuery& q) {
    TLinhaNFe l;
    for (int i = 0; i < q.FieldCount(); ++i) l[q.Fields[i]->FieldName] = q.Fields[i]->AsString();
    return l;
}

namespace {

// Puts the step that failed first and the original message on the next line, so the user sees
// both.
std::string Falha(const std::string& texto, const std::exception& e) { return texto + "\r" + e.what(); }

// Steps 6 and 7: the complement lines of the note's kind, and for a cattle purchase the total
// of the producer's notes and their numbers; cut to the layout's limit.
std::string ComplementoDaNota(TQuery& Q_NF, const std::string& tpnf, double sequencial) {
    // The result stays empty, and no query runs, for kinds outside this list.
    std::string complemento;
    if (tpnf != "F" && tpnf != "A" && tpnf != "DE" && tpnf != "FE" && tpnf != "DS") return complemento;
    try {
        QueryPtr Q_infCpl = NovaConsulta(kSqlInfCplNFe);
        Q_infCpl->ParamByName("SEQUENCIAL_NOTA")->SetAsFloat(sequencial);
        Q_infCpl->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Q_NF.FieldByName("CODIGO_EMPRESA")->AsFloat());
        Q_infCpl->ParamByName("TPNF")->SetAsString(tpnf);
        Q_infCpl->Open();
        for (Q_infCpl->First(); !Q_infCpl->Eof(); Q_infCpl->Next())
            complemento += Q_infCpl->FieldByName("OBSERVACAO")->AsString() + " ";
        if (tpnf == "FE") {
            QueryPtr Q_TotalNFP = NovaConsulta(kSqlTotalNFP);
            // Each parameter is set only if the statement has it, so the SQL may leave some out.
            // The note's key comes from the argument, the other two from the header row.
            for (const char* p : {"SEQUENCIAL_NOTA", "ID_PROPRIEDADE_RURAL", "ID_ORDEM_COMPRA_GADO"})
                if (TParam* par = Q_TotalNFP->Params.FindParam(p)) {
                    if (std::string(p) == "SEQUENCIAL_NOTA")
                        par->SetAsFloat(sequencial);
                    else
                        par->SetValue(Q_NF.FieldByName(p)->Value());
                }
            Q_TotalNFP->Open();
            QueryPtr Q_NPR = NovaConsulta(kSqlNPR);
            Q_NPR->ParamByName("ID_ACERTO")->SetValue(Q_NF.FieldByName("ID_ACERTO")->Value());
            Q_NPR->Open();
            complemento += Q_TotalNFP->FieldByName("NFP_VALOR_TOTAL")->AsString();
            if (!Q_NPR->IsEmpty()) {
                // The heading appears only when there are numbers to list. They are joined as they
                // come; any separator has to be part of the NPR column.
                complemento += " Desdobramento da(s) NPR(s).:";
                for (Q_NPR->First(); !Q_NPR->Eof(); Q_NPR->Next()) complemento += Q_NPR->FieldByName("NPR")->AsString();
            }
        }
    } catch (const std::exception& e) {
        throw Exception(Falha(" - Erro ao selecionar as informações adicionais da nota: ", e));
    }
    // ComplementoReferenciadas cuts again after adding its own text, so the limit also holds for
    // the joined complement.
    return Corta(complemento, kLimiteComplemento);
}

// The style is built from an empty set, so false clears every style of the label and not just
// bold.
void Negrito(TLabel* l, bool v) {
    TFontStyles s;
    if (v) s.Include(fsBold);
    l->Font()->SetStyle(s);
}

// The form owns the label and frees it. It starts hidden; gerarNFe shows each label when its step
// begins.
TLabel* Rotulo(TForm* f, const char* nome, const std::string& texto) {
    auto* l = new TLabel(f);
    l->SetName(nome);
    l->SetParent(f);
    l->SetCaption(texto);
    l->SetVisible(false);
    return l;
}

}  // namespace

TF_NFe::TF_NFe(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_NFe");
    SetCaption(" Nota Fiscal Eletrônica");
    lblBuscandoNFs = Rotulo(this, "lblBuscandoNFs", "Buscando dados da Nota Fiscal");
    lblMontandoNFe = Rotulo(this, "lblMontandoNFe", "Montando estrutura do arquivo NFe");
    lblGravandoNFe = Rotulo(this, "lblGravandoNFe", "Gravando arquivo NFe");
}

// Runs the whole generation for the first count keys of nronf. tpnf selects the queries, and
// TIPO_EMISSOR from the company's parameters selects the work: 1 only collects the note ids for
// the conference report, 2 builds each text, stores it and writes the file. nfini is the first
// number of an own sequence, or -1 for none. funcaoEmissor 1 shows the progress form and allows
// the conference report.
void TF_NFe::gerarNFe(const std::vector<double>& nronf, int count, const std::string& tpnf, double nfini,
                      int funcaoEmissor) {
    try {
        // The list is as long as the caller made it; a count beyond it is refused, not read past.
        if (count < 0 || static_cast<size_t>(count) > nronf.size())
            throw Exception("Quantidade de notas (" + std::to_string(count) + ") maior que a lista informada (" +
                            std::to_string(nronf.size()) + ").");
        const TConsultasNFe& consultas = ConsultasDoTipo(tpnf);

        GaugeMaximo = count;
        GaugeProgresso = 0;
        lblBuscandoNFs->SetCaption(count < 2 ? "Buscando dados da Nota Fiscal" : "Buscando dados das Notas Fiscais");
        lblMontandoNFe->SetVisible(false);
        lblGravandoNFe->SetVisible(false);
        lblBuscandoNFs->SetVisible(false);

        QueryPtr par = NovaConsulta(
            "SELECT PASTA_DESTINO_NFE, IDENTIFICACAO_AMBIENTE_NFE, IP_NFE, TO_CHAR(PORTA_NFE) PORTA_NFE, TIPO_EMISSOR, "
            "IMPRIME_DANFE_CONFERENCIA FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
        par->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
        par->Open();
        const std::string pasta = par->FieldByName("PASTA_DESTINO_NFE")->AsString();
        const bool conferencia = par->FieldByName("IMPRIME_DANFE_CONFERENCIA")->AsInteger() == 1;
        const std::string enderecoEmissor =
            "http://" + par->FieldByName("IP_NFE")->AsString() + ":" + par->FieldByName("PORTA_NFE")->AsString() + "/kodru-nfe/";
        const int ambiente = par->FieldByName("IDENTIFICACAO_AMBIENTE_NFE")->AsInteger();
        const int tipoEmissor = par->FieldByName("TIPO_EMISSOR")->AsInteger();

        // First pass: what each requested key is, to name the notes that give no text.
        struct TEncontrada {
            std::string chave, nota, serie, destinatario;
        };
        std::vector<TEncontrada> encontradas;
        // The header query gets no key parameter in this method; the keys are handed over through
        // list 1, which must therefore be complete before Q_NF opens.
        LimpaClausulaIn(1);
        for (int i = 0; i < count; ++i) {
            InsereClausulaIn(1, Variant(nronf[i]));
            QueryPtr q = NovaConsulta(consultas.encontradas);
            q->ParamByName("CHAVE")->SetAsFloat(nronf[i]);
            q->Open();
            // A key that finds no row is not remembered, so it does not appear in the list of
            // missing notes at the end.
            if (!q->IsEmpty())
                encontradas.push_back({FloatToStr(nronf[i]), q->FieldByName("NOTA")->AsString(),
                                       q->FieldByName("SERIE")->AsString(),
                                       q->FieldByName("DESTINATARIO")->AsString()});
        }

        QueryPtr Q_NF = NovaConsulta(consultas.cabecalho);
        lblBuscandoNFs->SetVisible(true);
        Negrito(lblBuscandoNFs, true);
        // Lets the label be painted before the query blocks the thread.
        Application->ProcessMessages();
        try {
            Q_NF->Open();
        } catch (const std::exception& e) {
            throw Exception(Falha(" - Erro ao selecionar os dados da(s) nota(s): ", e));
        }

        std::vector<std::string> processadas;
        if (!Q_NF->IsEmpty()) {
            if (funcaoEmissor == 1) {
                SetVisible(true);
                Negrito(lblBuscandoNFs, false);
                lblMontandoNFe->SetVisible(true);
                Negrito(lblMontandoNFe, true);
            }
            std::string lote;
            // Start values for the search of the lowest and highest number; the first note
            // replaces both. A single note 57 gives 57 and 57, hence "NFe_57-57_" in the file
            // name.
            long long menor = 999999999, maior = 0;
            std::string sufixoCarga;
            LimpaClausulaIn(2);
            for (Q_NF->First(); !Q_NF->Eof(); Q_NF->Next()) {
                // Stands before the continue statements so that each note of the header query
                // reaches list 2, whatever the emitter type; the conference report selects its
                // notes from that list.
                InsereClausulaIn(2, Variant(Q_NF->FieldByName("ID_NOTA_FISCAL")->AsFloat()));
                if (tipoEmissor == 1) continue;
                ++GaugeProgresso;
                // Serves twice: its size is the count in the file's first line, and its keys are
                // compared with the requested ones to find the notes left out.
                processadas.push_back(Q_NF->FieldByName("SEQUENCIAL_NOTA")->AsString());

                TNotaTextoNFe nota;
                nota.tpnf = tpnf;
                nota.nf = LinhaNFe(*Q_NF);
                const double sequencial = Q_NF->FieldByName("SEQUENCIAL_NOTA")->AsFloat();
                nota.complemento = ComplementoDaNota(*Q_NF, tpnf, sequencial);
                // All three conditions are needed for the own sequence, which then follows the
                // order of the header query: with nfini 100, three notes get 100, 101 and 102.
                // Otherwise the note keeps its nNF.
                if (tpnf == "F" && nfini > -1 && ambiente == 2) {
                    nota.numero = FloatToStr(nfini);
                    nfini += 1;
                } else {
                    nota.numero = Campo(nota.nf, "nNF");
                }
                // Everything below, from the referenced notes to the stored text, is done only for
                // type 2.
                if (tipoEmissor != 2) continue;

                long long numero = 0;
                try {
                    // stoll throws on empty or non-numeric text. The handler swallows that and
                    // numero stays 0, which affects only the range in the file name; the text
                    // keeps nota.numero as it is.
                    numero = std::stoll(Trim(nota.numero));
                } catch (const std::exception&) {
                }
                menor = std::min(menor, numero);
                maior = std::max(maior, numero);
                // A kind with no statement for referenced notes skips this block, and its
                // complement stays as ComplementoDaNota returned it.
                if (!consultas.referenciadas.empty()) {
                    QueryPtr Q_NF_Referenciadas = NovaConsulta(consultas.referenciadas);
                    try {
                        Q_NF_Referenciadas->ParamByName("SEQUENCIAL_NOTA")->SetAsFloat(sequencial);
                        Q_NF_Referenciadas->Open();
                        for (Q_NF_Referenciadas->First(); !Q_NF_Referenciadas->Eof(); Q_NF_Referenciadas->Next())
                            nota.referenciadas.push_back(LinhaNFe(*Q_NF_Referenciadas));
                    } catch (const std::exception& e) {
                        throw Exception(Falha(" - Erro ao selecionar os dados da(s) nota(s) referenciada(s): ", e));
                    }
                    nota.complemento = ComplementoReferenciadas(tpnf, nota.complemento, nota.referenciadas);
                }
                QueryPtr Q_NFItem = NovaConsulta(consultas.itens);
                try {
                    Q_NFItem->ParamByName("SEQUENCIAL_NOTA")->SetAsFloat(sequencial);
                    Q_NFItem->Open();
                    int n = 0;
                    for (Q_NFItem->First(); !Q_NFItem->Eof(); Q_NFItem->Next()) {
                        TLinhaNFe l = LinhaNFe(*Q_NFItem);
                        // Rows without an item number get one from a counter that advances only
                        // for such rows: three of them become 1, 2 and 3. This has to happen
                        // before the text is built, because the H record and the refusal messages
                        // use nItem.
                        if (Campo(l, "nItem").empty()) l["nItem"] = std::to_string(++n);
                        nota.itens.push_back(std::move(l));
                    }
                } catch (const std::exception& e) {
                    throw Exception(Falha(" - Erro ao selecionar os dados do(s) item(ns) da nota: ", e));
                }
                // Set again for each note, so the last one processed gives the suffix of the file
                // name.
                if (tpnf == "F") sufixoCarga = "(Romaneio_" + Campo(nota.nf, "SEQUENCIAL_ROMANEIO") + ")";
                if (tpnf == "F" || tpnf == "A") {
                    QueryPtr Q_Titulo = NovaConsulta(kSqlTituloNFe);
                    try {
                        Q_Titulo->ParamByName("SEQUENCIAL_NOTA")->SetAsFloat(sequencial);
                        // Uses the number chosen above, not nNF, so the titles are queried with
                        // the same number the B record shows.
                        Q_Titulo->ParamByName("NFAT")->SetAsString(nota.numero);
                        Q_Titulo->Open();
                        for (Q_Titulo->First(); !Q_Titulo->Eof(); Q_Titulo->Next())
                            nota.titulos.push_back(LinhaNFe(*Q_Titulo));
                    } catch (const std::exception& e) {
                        throw Exception(Falha(" - Erro ao selecionar as informações do(s) título(s): ", e));
                    }
                }
                // Accents are removed once, here, so the stored copy and the file receive the same
                // text. A refused PIS or COFINS situation throws before this note is stored.
                const std::string texto = RemoveAcentos(TextoNotaNFe(nota));

                try {
                    // Updates the note's row and inserts it only when the update touched none, so
                    // generating a note again replaces its text. Table and key column come from
                    // the query set of the kind; the values are bound by name, each name standing
                    // twice in the block.
                    QueryPtr grava = NovaConsulta(
                        "BEGIN UPDATE " + consultas.tabelaTexto +
                        " SET NFE = :NFE, DATA_CRIACAO = SYSDATE, USUARIO_CRIACAO = USER WHERE " + consultas.chaveTexto +
                        " = :CHAVE; IF SQL%ROWCOUNT = 0 THEN INSERT INTO " + consultas.tabelaTexto + " (" +
                        consultas.chaveTexto + ", NFE, DATA_CRIACAO, USUARIO_CRIACAO) VALUES (:CHAVE, :NFE, SYSDATE, USER); "
                        "END IF; END;");
                    // The stored copy is complete in itself, with its own first line and a count
                    // of 1. The batch receives the bare text, because the file has a single first
                    // line for all notes: "NOTA FISCAL|3|" for three.
                    grava->ParamByName("NFE")->SetAsString(std::string("NOTA FISCAL|1|") + CR + texto);
                    grava->ParamByName("CHAVE")->SetAsFloat(Q_NF->FieldByName("SEQUENCIAL_NOTA")->AsFloat());
                    grava->ExecSQL();
                } catch (const std::exception& e) {
                    throw Exception(Falha(" - Erro ao registro de log: ", e));
                }
                // The file is created only after the loop, so a note that fails leaves no file for
                // the batch.
                lote += texto;
            }

            Negrito(lblMontandoNFe, false);
            lblGravandoNFe->SetVisible(true);
            Negrito(lblGravandoNFe, true);
            Application->ProcessMessages();
            if (tipoEmissor == 2) {
                const std::string nome = NomeArquivoNFe(menor, maior, UsuarioAtual(), DataHoraServidor(), sufixoCarga);
                const std::string caminho = pasta + "/" + nome;
                try {
                    // Binary mode writes the bytes exactly as built, with no line-end translation,
                    // and trunc replaces a file of the same name.
                    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
                    if (!f) throw Exception("Não foi possível criar o arquivo.");
                    f << "NOTA FISCAL|" << processadas.size() << "|" << CR << lote;
                    f.close();
                    // Tested again after close, because buffered data may fail to reach the disk
                    // only at that point.
                    if (!f) throw Exception("Não foi possível gravar o arquivo.");
                } catch (const std::exception& e) {
                    throw Exception(" - Erro ao salvar o arquivo: " + nome + "\rVerifique se o caminho " + pasta +
                                    " está acessível.\r" + e.what());
                }
                MessageDlg("Arquivo " + nome + " gerado com sucesso!\rSalvo em: " + pasta, mtInformation, {mbOK});
            }
            Negrito(lblGravandoNFe, false);
        }

        // Restricted to type 2 because type 1 leaves processadas empty, and every note found would
        // then be listed as missing.
        if (tipoEmissor == 2) {
            std::vector<std::vector<std::string>> faltantes;
            // Keys are compared as text: FloatToStr of the requested key against SEQUENCIAL_NOTA
            // as read from the header query. Both must be the same key in the same written form
            // for a note to count as processed.
            for (const TEncontrada& e : encontradas)
                if (std::find(processadas.begin(), processadas.end(), e.chave) == processadas.end())
                    faltantes.push_back({e.chave, "Nota: " + e.nota, "Série: " + e.serie, "Destinatário: " + e.destinatario});
            if (!faltantes.empty()) {
                std::unique_ptr<TF_NFe_Msg, TComponentFree> msg(new TF_NFe_Msg(nullptr));
                msg->preencher_grid(faltantes, static_cast<int>(faltantes.size()));
                msg->ShowModal();
            }
        }
        Close();
        if (funcaoEmissor == 1 && conferencia) {
            // The report is shown first and its result kept, so the offer to transmit comes after
            // the user has seen it, and only for type 1 with at least one note.
            const bool comNotas = DanfeConferencia();
            if (tipoEmissor == 1 && comNotas &&
                MessageDlg("NF-e(s) gerada(s) com sucesso!\rDeseja transmití-la(s)?", mtConfirmation, mbYesNo) == mrYes)
                ShellExecute(nullptr, "open", enderecoEmissor, "", "", SW_SHOWNORMAL);
        }
        // List 2 may be emptied only now, since the conference report reads it when it opens its
        // query.
        LimpaClausulaIn(2);
    } catch (const std::exception& e) {
        // Callers receive one exception type whatever failed, with the message composed at the
        // failing step.
        throw Exception(e.what());
    }
}

// ---------------------------------------------------------------- conference DANFE

void TF_NFe::CriaRelatorio() {
    Q_Relatorio = NovoComponente<TQuery>(this, nullptr, "Q_Relatorio");
    Q_Relatorio->DatabaseName = "Data_Base";
    // One row per item, with the note's data repeated in each. The outer join keeps a note without
    // items as a single row. Sorting by number and then by id keeps the rows of a note together
    // even when two notes share a number, which the group header needs. Amounts arrive already
    // formatted as text.
    Q_Relatorio->SQL.SetText(
        "SELECT V.ID_NOTA_FISCAL, DECODE(V.TIPO_DOCUMENTO, '0', 'ENTRADA', 'SAIDA') TIPO_NOTA, "
        "LPAD(V.NUMERO_DOCUMENTO, 8, '0') NUMERO, V.SERIE, TO_CHAR(V.DATA_EMISSAOH, 'DD/MM/YYYY') EMISSAO, "
        "V.NATUREZA_OPERACAO, V.CHAVE_ACESSO, V.NOME_EMIT, V.CNPJ_EMIT CNPJ_EMIT, "
        "V.LOGRADOURO_EMIT || ', ' || V.NUMERO_EMIT || ' - ' || V.MUNICIPIO_EMIT || '/' || V.UF_EMIT ENDERECO_EMIT, "
        "V.NOME_DEST, V.CNPJ_CPF_DEST CNPJ_DEST, "
        "V.LOGRADOURO_DEST || ', ' || V.NUMERO_DEST || ' - ' || V.MUNICIPIO_DEST || '/' || V.UF_DEST ENDERECO_DEST, "
        "V.NOME_TRANS, V.CPF_CNPJ_TRANS CNPJ_TRANS, V.MODALIDADE_FRETE, "
        "DECODE(V.FORMA_PAGAMENTO, 0, 'PAGAMENTO A VISTA', 1, 'PAGAMENTO A PRAZO', 'OUTROS') PAGAMENTO, "
        "TO_CHAR(NVL(V.VALOR_TOTAL_NOTA, 0), 'FM999G999G990D00') TOTAL_NOTA, TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA, "
        "I.CODIGO_PRODUTO, I.DESCRICAO, I.UNIDADE_COMERCIAL, "
        "TO_CHAR(NVL(I.QUANTIDADE_COMERCIAL, 0), 'FM999G999G990D0000') QUANTIDADE, "
        "TO_CHAR(NVL(I.VALOR_UNITARIO_COMERCIAL, 0), 'FM999G999G990D0000') VALOR_UNITARIO, "
        "TO_CHAR(NVL(I.TOTAL_ITEM, 0), 'FM999G999G990D00') TOTAL_ITEM "
        "FROM KODRU_NFE.VW_NFE2 V, KODRU_NFE.VW_ITEM_NFE2 I "
        "WHERE V.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 2) "
        "AND I.ID_NOTA_FISCAL(+) = V.ID_NOTA_FISCAL ORDER BY V.NUMERO_DOCUMENTO, V.ID_NOTA_FISCAL, I.NUMERO_ITEM");
    Q_RelatorioFatura = NovoComponente<TQuery>(this, nullptr, "Q_RelatorioFatura");
    Q_RelatorioFatura->DatabaseName = "Data_Base";
    Q_RelatorioFatura->SQL.SetText(
        "SELECT F.NUMERO_PARCELA, TO_CHAR(F.DATA_VENCIMENTO, 'YYYY-MM-DD') DVENC, "
        "TO_CHAR(NVL(F.VALOR_PARCELA, 0), 'FM999G999G990D00') VALOR FROM KODRU_NFE.VW_FATURA2 F "
        "WHERE F.ID_NOTA_FISCAL = :NOTA ORDER BY F.DATA_VENCIMENTO, F.NUMERO_PARCELA");

    Relatorio = NovoComponente<TBandReport>(this, nullptr, "Relatorio");
    Relatorio->SetDataSet(Q_Relatorio);
    Relatorio->SetReportTitle("DANFE de Conferência");
    TMontaRelatorio m{this, Relatorio, Q_Relatorio, ""};
    m.Altura = 16;
    m.NomeCampo = TMontaRelatorio::ncNumero;
    TReportBand* cabecalho = m.Banda(rbPageHeader, "ppHeaderBand1", 40);
    ppImage2 = m.Imagem(cabecalho, "ppImage2", 0, 0, 120, 38);
    auto* titulo = NovoComponente<TReportLabel>(this, cabecalho, "ppLabelTitulo");
    titulo->SetCaption("DANFE DE CONFERÊNCIA - SEM VALOR FISCAL");
    titulo->SetAlignToBand(true);
    titulo->SetAlignment(taCenter);
    TReportBand* nota = m.Banda(rbGroupHeader, "ppGroupHeaderNota", 130);
    // The header band is printed when the id changes, so once per note as long as the rows stay
    // sorted by note.
    nota->SetGroupField("ID_NOTA_FISCAL");
    // Each entry is a column of Q_Relatorio with its left, top and width. Lines lie 18 apart and
    // the last starts at 108, inside the band of 130; a further line needs a taller band.
    const std::tuple<const char*, int, int, int> campos[] = {
        {"TIPO_NOTA", 0, 0, 80},        {"NUMERO", 90, 0, 80},        {"SERIE", 180, 0, 40},
        {"EMISSAO", 230, 0, 80},        {"HORA", 320, 0, 70},         {"CHAVE_ACESSO", 400, 0, 330},
        {"NATUREZA_OPERACAO", 0, 18, 300}, {"PAGAMENTO", 400, 18, 200}, {"NOME_EMIT", 0, 36, 380},
        {"CNPJ_EMIT", 400, 36, 160},    {"ENDERECO_EMIT", 0, 54, 560}, {"NOME_DEST", 0, 72, 380},
        {"CNPJ_DEST", 400, 72, 160},    {"ENDERECO_DEST", 0, 90, 560}, {"NOME_TRANS", 0, 108, 380},
        {"CNPJ_TRANS", 400, 108, 160},  {"TOTAL_NOTA", 600, 108, 110}};
    for (const auto& [c, x, y, w] : campos) m.Campo(nota, c, x, y, w);
    lblFaturas = NovoComponente<TReportLabel>(this, nota, "ppLabelFaturas");
    lblFaturas->SetBounds(600, 18, 200, 16);
    // Runs before each note's header and reopens the installment query for that note, which needs
    // the Close so that the new parameter takes effect. The installments become one caption, each
    // with number, due date and value, parted by "; ". A note without any gets an empty caption,
    // which also wipes the previous note's text.
    nota->BeforePrint = [this](TReportBand*, bool&) {
        Q_RelatorioFatura->Close();
        Q_RelatorioFatura->ParamByName("NOTA")->SetValue(Q_Relatorio->FieldByName("ID_NOTA_FISCAL")->Value());
        Q_RelatorioFatura->Open();
        std::string t;
        for (; !Q_RelatorioFatura->Eof(); Q_RelatorioFatura->Next())
            t += (t.empty() ? "" : "; ") + Q_RelatorioFatura->FieldByName("NUMERO_PARCELA")->AsString() + " " +
                 Q_RelatorioFatura->FieldByName("DVENC")->AsString() + " " +
                 Q_RelatorioFatura->FieldByName("VALOR")->AsString();
        lblFaturas->SetCaption(t);
    };
    TReportBand* item = m.Banda(rbDetail, "ppDetailBand1", 18);
    const std::tuple<const char*, int, int, int> itens[] = {{"CODIGO_PRODUTO", 0, 0, 70}, {"DESCRICAO", 75, 0, 300},
                                                            {"UNIDADE_COMERCIAL", 380, 0, 30}, {"QUANTIDADE", 415, 0, 90},
                                                            {"VALOR_UNITARIO", 510, 0, 90}, {"TOTAL_ITEM", 605, 0, 100}};
    for (const auto& [c, x, y, w] : itens) m.Campo(item, c, x, y, w);
}

bool TF_NFe::DanfeConferencia() {
    // The report is built on the first call and reused later; closing and opening the query again
    // makes it read the current content of list 2.
    if (!Relatorio) CriaRelatorio();
    Q_Relatorio->Close();
    Q_Relatorio->Open();
    CarregaLogotipo(ppImage2);
    ExecutaPreview(this, *Relatorio);
    // The preview is run even when there are no notes; the result tells gerarNFe whether there
    // were any.
    return !Q_Relatorio->IsEmpty();
}

void RegistraGeraNFe() {
    // The hook's arguments reach gerarNFe in another order: Funcao becomes tpnf, PrimeiroNumero
    // becomes nfini and Tipo becomes funcaoEmissor. Swapping the two integers would still compile,
    // since int converts to double and back.
    GeraNFe = [](TComponent* Owner, const std::vector<double>& Chaves, int Quantidade, int Tipo, int PrimeiroNumero,
                 const std::string& Funcao) {
        // The form lives for this one call and is freed on return or when gerarNFe throws,
        // together with the report it owns.
        std::unique_ptr<TF_NFe, TComponentFree> f(new TF_NFe(Owner));
        f->gerarNFe(Chaves, Quantidade, Funcao, PrimeiroNumero, Tipo);
    };
}
