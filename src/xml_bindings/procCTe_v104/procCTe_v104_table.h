/*
 * Describes the whole document tree as data in two levels of macros, with no state or executable
 * code of its own. CTE104_CLASSES passes each type to a macro its caller supplies, and the NODE
 * and COLLECTION entries name a member table that hands its rows to a second supplied macro, M.
 * procCTe_v104.h expands the list to declare the layout and procCTe_v104.cpp expands the same list
 * to define it, so one edit here reaches both. Reads walk from CteProc through TCTe to InfCte,
 * which branches into parties, values and cargo, while TProtCTe sits beside TCTe with the
 * authorization.
 */
#pragma once
// The layout table of the processed CT-e, layout 1.04 (root "cteProc"): every complex type of the
// layout with its members in schema order, attributes first. Expanded by src/xml_bindings/frame
// (BindingFrame.h tells how). "Signature" under "CTe" and "protCTe" is bound in the XML-DSig
// namespace, where signed documents carry it; everything below it follows its parent. Choices and
// cardinalities of the schema are not enforced: every alternative is a member of its own.

#include "src/xml_bindings/frame/XmlDsigTable.h"

// A type takes part only when it has an entry here, so a new member table needs its NODE or
// COLLECTION line as well as its #define. A LIST entry pairs a list class with its item class, and
// the LIST row that uses it names the same pair, as PassList and Pass do in CTE104_Fluxo. Entries
// may refer to types listed later: CteProc uses TCTe, and CompList stands ahead of Comp. The
// comments inside are block comments because continued lines are joined before comments are
// removed, so a // would swallow the rest of the macro.
#define CTE104_CLASSES(NODE, COLLECTION, LIST, TEXTLIST)        \
    /* document root */                                         \
    NODE(CteProc, CTE104_CteProc)                               \
    NODE(TCTe, CTE104_TCTe)                                     \
    NODE(InfCte, CTE104_InfCte)                                 \
    /* identification and complements */                        \
    NODE(Ide, CTE104_Ide)                                       \
    NODE(Toma03, CTE104_Toma03)                                 \
    NODE(Toma4, CTE104_Toma4)                                   \
    NODE(TEndereco, CTE104_TEndereco)                           \
    NODE(Compl, CTE104_Compl)                                   \
    NODE(Fluxo, CTE104_Fluxo)                                   \
    NODE(Pass, CTE104_Pass)                                     \
    LIST(PassList, Pass)                                        \
    NODE(Entrega, CTE104_Entrega)                               \
    NODE(SemData, CTE104_SemData)                               \
    NODE(ComData, CTE104_ComData)                               \
    NODE(NoPeriodo, CTE104_NoPeriodo)                           \
    NODE(SemHora, CTE104_SemHora)                               \
    NODE(ComHora, CTE104_ComHora)                               \
    NODE(NoInter, CTE104_NoInter)                               \
    NODE(ObsCont, CTE104_ObsCont)                               \
    NODE(ObsFisco, CTE104_ObsFisco)                             \
    /* parties */                                               \
    NODE(Emit, CTE104_Emit)                                     \
    NODE(TEndeEmi, CTE104_TEndeEmi)                             \
    NODE(Rem, CTE104_Rem)                                       \
    NODE(InfNF, CTE104_InfNF)                                   \
    LIST(InfNFList, InfNF)                                      \
    NODE(TEndReEnt, CTE104_TEndReEnt)                           \
    NODE(InfNFe, CTE104_InfNFe)                                 \
    LIST(InfNFeList, InfNFe)                                    \
    NODE(InfOutros, CTE104_InfOutros)                           \
    LIST(InfOutrosList, InfOutros)                              \
    NODE(Exped, CTE104_Exped)                                   \
    NODE(Receb, CTE104_Receb)                                   \
    NODE(Dest, CTE104_Dest)                                     \
    /* service values and taxes */                              \
    NODE(VPrest, CTE104_VPrest)                                 \
    LIST(CompList, Comp)                                        \
    NODE(Comp, CTE104_Comp)                                     \
    NODE(Imp, CTE104_Imp)                                       \
    NODE(TImp, CTE104_TImp)                                     \
    NODE(ICMS00, CTE104_ICMS00)                                 \
    NODE(ICMS20, CTE104_ICMS20)                                 \
    NODE(ICMS45, CTE104_ICMS45)                                 \
    NODE(ICMS60, CTE104_ICMS60)                                 \
    NODE(ICMS90, CTE104_ICMS90)                                 \
    NODE(ICMSOutraUF, CTE104_ICMSOutraUF)                       \
    NODE(ICMSSN, CTE104_ICMSSN)                                 \
    /* normal CT-e: cargo and documents */                      \
    NODE(InfCTeNorm, CTE104_InfCTeNorm)                         \
    NODE(InfCarga, CTE104_InfCarga)                             \
    NODE(InfQ, CTE104_InfQ)                                     \
    LIST(InfQList, InfQ)                                        \
    NODE(ContQt, CTE104_ContQt)                                 \
    LIST(ContQtList, ContQt)                                    \
    NODE(LacContQt, CTE104_LacContQt)                           \
    LIST(LacContQtList, LacContQt)                              \
    COLLECTION(DocAnt, CTE104_DocAnt)                           \
    NODE(EmiDocAnt, CTE104_EmiDocAnt)                           \
    NODE(IdDocAnt, CTE104_IdDocAnt)                             \
    LIST(IdDocAntList, IdDocAnt)                                \
    NODE(IdDocAntPap, CTE104_IdDocAntPap)                       \
    LIST(IdDocAntPapList, IdDocAntPap)                          \
    NODE(IdDocAntEle, CTE104_IdDocAntEle)                       \
    LIST(IdDocAntEleList, IdDocAntEle)                          \
    NODE(Seg, CTE104_Seg)                                       \
    LIST(SegList, Seg)                                          \
    NODE(InfModal, CTE104_InfModal)                             \
    NODE(Peri, CTE104_Peri)                                     \
    LIST(PeriList, Peri)                                        \
    NODE(VeicNovos, CTE104_VeicNovos)                           \
    LIST(VeicNovosList, VeicNovos)                              \
    /* billing and substitution */                              \
    NODE(Cobr, CTE104_Cobr)                                     \
    NODE(Fat, CTE104_Fat)                                       \
    NODE(Dup, CTE104_Dup)                                       \
    LIST(DupList, Dup)                                          \
    NODE(InfCteSub, CTE104_InfCteSub)                           \
    NODE(TomaICMS, CTE104_TomaICMS)                             \
    NODE(RefNF, CTE104_RefNF)                                   \
    NODE(TomaNaoICMS, CTE104_TomaNaoICMS)                       \
    /* complement and annulment */                              \
    NODE(InfCteComp, CTE104_InfCteComp)                         \
    NODE(VPresComp, CTE104_VPresComp)                           \
    NODE(CompComp, CTE104_CompComp)                             \
    LIST(CompCompList, CompComp)                                \
    NODE(ImpComp, CTE104_ImpComp)                               \
    NODE(InfCteAnu, CTE104_InfCteAnu)                           \
    /* XML signature */                                         \
    XMLDSIG_CLASSES(NODE, COLLECTION, CTE104_TransformsType,    \
                    CTE104_TransformType)                       \
    /* authorization protocol */                                \
    NODE(TProtCTe, CTE104_TProtCTe)                             \
    NODE(InfProt, CTE104_InfProt)

// A row gives the kind, the C++ name and the XML name. In this layout the C++ name is the XML name
// with its first letter in upper case, so "protCTe" becomes ProtCTe; the quoted name must keep the
// schema's exact case, since XML names are case-sensitive. A GROUP row adds the child's type,
// which need not share the element's name: "CTe" is a TCTe.
#define CTE104_CteProc(M)                  \
    M(ATTR, Versao, "versao")              \
    M(GROUP, CTe, "CTe", TCTe)             \
    M(GROUP, ProtCTe, "protCTe", TProtCTe)

// Signature is a sibling of infCte, not a child of it. It needs GROUP_NS because a plain GROUP
// follows its parent's CT-e namespace, where an element in the XML-DSig namespace does not match.
#define CTE104_TCTe(M)                                                                   \
    M(GROUP, InfCte, "infCte", InfCte)                                                   \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

// Id is what the signature refers to: a Reference URI of "#" plus this value points at this
// element. It is "CTe" followed by the 44-digit access key, 47 characters in all, so drop the
// prefix before comparing it with ChCTe of CTE104_InfProt. InfCTeNorm, InfCteComp and InfCteAnu
// are alternatives that depend on the kind of CT-e, so code that goes deeper has to find out first
// which one the document holds.
#define CTE104_InfCte(M)                           \
    M(ATTR, Versao, "versao")                      \
    M(ATTR, Id, "Id")                              \
    M(GROUP, Ide, "ide", Ide)                      \
    M(GROUP, Compl, "compl", Compl)                \
    M(GROUP, Emit, "emit", Emit)                   \
    M(GROUP, Rem, "rem", Rem)                      \
    M(GROUP, Exped, "exped", Exped)                \
    M(GROUP, Receb, "receb", Receb)                \
    M(GROUP, Dest, "dest", Dest)                   \
    M(GROUP, VPrest, "vPrest", VPrest)             \
    M(GROUP, Imp, "imp", Imp)                      \
    M(GROUP, InfCTeNorm, "infCTeNorm", InfCTeNorm) \
    M(GROUP, InfCteComp, "infCteComp", InfCteComp) \
    M(GROUP, InfCteAnu, "infCteAnu", InfCteAnu)

// Some of these leaves are also parts of the access key, where numbers are padded with zeros.
// Serie "1" and NCT "123" stand in the key as "001" and "000000123", so the raw texts must be
// padded before they are compared with slices of it. RefCTE ends in capitals, unlike RefCte in
// CTE104_TomaICMS, and the two spellings are not interchangeable.
#define CTE104_Ide(M)                  \
    M(LEAF, CUF, "cUF")                \
    M(LEAF, CCT, "cCT")                \
    M(LEAF, CFOP, "CFOP")              \
    M(LEAF, NatOp, "natOp")            \
    M(LEAF, ForPag, "forPag")          \
    M(LEAF, Mod, "mod")                \
    M(LEAF, Serie, "serie")            \
    M(LEAF, NCT, "nCT")                \
    M(LEAF, DhEmi, "dhEmi")            \
    M(LEAF, TpImp, "tpImp")            \
    M(LEAF, TpEmis, "tpEmis")          \
    M(LEAF, CDV, "cDV")                \
    M(LEAF, TpAmb, "tpAmb")            \
    M(LEAF, TpCTe, "tpCTe")            \
    M(LEAF, ProcEmi, "procEmi")        \
    M(LEAF, VerProc, "verProc")        \
    M(LEAF, RefCTE, "refCTE")          \
    M(LEAF, CMunEnv, "cMunEnv")        \
    M(LEAF, XMunEnv, "xMunEnv")        \
    M(LEAF, UFEnv, "UFEnv")            \
    M(LEAF, Modal, "modal")            \
    M(LEAF, TpServ, "tpServ")          \
    M(LEAF, CMunIni, "cMunIni")        \
    M(LEAF, XMunIni, "xMunIni")        \
    M(LEAF, UFIni, "UFIni")            \
    M(LEAF, CMunFim, "cMunFim")        \
    M(LEAF, XMunFim, "xMunFim")        \
    M(LEAF, UFFim, "UFFim")            \
    M(LEAF, Retira, "retira")          \
    M(LEAF, XDetRetira, "xDetRetira")  \
    M(GROUP, Toma03, "toma03", Toma03) \
    M(GROUP, Toma4, "toma4", Toma4)    \
    M(LEAF, DhCont, "dhCont")          \
    M(LEAF, XJust, "xJust")

// Holds only a code that says which party of the CT-e takes the service; the name and address have
// to be read from that party's own group under InfCte.
#define CTE104_Toma03(M)  \
    M(LEAF, Toma, "toma")

// The alternative to Toma03 for a taker who is none of the other parties, hence the full identity
// and address here. Toma exists in both types, so a reader looks for the code in whichever group
// is present.
#define CTE104_Toma4(M)                         \
    M(LEAF, Toma, "toma")                       \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, IE, "IE")                           \
    M(LEAF, XNome, "xNome")                     \
    M(LEAF, XFant, "xFant")                     \
    M(LEAF, Fone, "fone")                       \
    M(GROUP, EnderToma, "enderToma", TEndereco) \
    M(LEAF, Email, "email")

// Shared by the taker, Rem, Exped, Receb and Dest under five different element names, so a change
// here alters the address of all of them. The issuer's address has its own type, TEndeEmi.
#define CTE104_TEndereco(M)     \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, CEP, "CEP")         \
    M(LEAF, UF, "UF")           \
    M(LEAF, CPais, "cPais")     \
    M(LEAF, XPais, "xPais")

// "Entrega", "ObsCont" and "ObsFisco" start with a capital in the XML while their siblings do not;
// writing them in the style of "fluxo" would make the lookup miss.
#define CTE104_Compl(M)                      \
    M(LEAF, XCaracAd, "xCaracAd")            \
    M(LEAF, XCaracSer, "xCaracSer")          \
    M(LEAF, XEmi, "xEmi")                    \
    M(GROUP, Fluxo, "fluxo", Fluxo)          \
    M(GROUP, Entrega, "Entrega", Entrega)    \
    M(LEAF, OrigCalc, "origCalc")            \
    M(LEAF, DestCalc, "destCalc")            \
    M(LEAF, XObs, "xObs")                    \
    M(GROUP, ObsCont, "ObsCont", ObsCont)    \
    M(GROUP, ObsFisco, "ObsFisco", ObsFisco)

// A LIST row is for a child that repeats directly under its parent with no wrapper element. Its
// last two arguments are the list class and the item class, so three "pass" elements between
// "xOrig" and "xDest" are reached as one PassList of three Pass items.
#define CTE104_Fluxo(M)                   \
    M(LEAF, XOrig, "xOrig")               \
    M(LIST, Pass, "pass", PassList, Pass) \
    M(LEAF, XDest, "xDest")               \
    M(LEAF, XRota, "xRota")

// One item of PassList. It stays a type of its own, though it has a single leaf, because the text
// sits in "xPass" below "pass" and not in "pass" itself.
#define CTE104_Pass(M)      \
    M(LEAF, XPass, "xPass")

// Two independent choices lie side by side here: the first three groups give the delivery date and
// the last three the delivery time. A document can therefore hold one of each, for example
// "comData" with "semHora".
#define CTE104_Entrega(M)                       \
    M(GROUP, SemData, "semData", SemData)       \
    M(GROUP, ComData, "comData", ComData)       \
    M(GROUP, NoPeriodo, "noPeriodo", NoPeriodo) \
    M(GROUP, SemHora, "semHora", SemHora)       \
    M(GROUP, ComHora, "comHora", ComHora)       \
    M(GROUP, NoInter, "noInter", NoInter)

// Carries the period code alone, since this alternative has no date to give.
#define CTE104_SemData(M)   \
    M(LEAF, TpPer, "tpPer")

// One programmed date, DProg, qualified by TpPer.
#define CTE104_ComData(M)   \
    M(LEAF, TpPer, "tpPer") \
    M(LEAF, DProg, "dProg")

// The period form has two bounds, DIni and DFim, and no DProg, so code that wants a delivery date
// must handle this shape separately.
#define CTE104_NoPeriodo(M) \
    M(LEAF, TpPer, "tpPer") \
    M(LEAF, DIni, "dIni")   \
    M(LEAF, DFim, "dFim")

// The time counterpart of SemData; its code is TpHor, not TpPer.
#define CTE104_SemHora(M)   \
    M(LEAF, TpHor, "tpHor")

// One programmed time, HProg, qualified by TpHor.
#define CTE104_ComHora(M)   \
    M(LEAF, TpHor, "tpHor") \
    M(LEAF, HProg, "hProg")

// Mirrors NoPeriodo with times: the bounds are HIni and HFim.
#define CTE104_NoInter(M)   \
    M(LEAF, TpHor, "tpHor") \
    M(LEAF, HIni, "hIni")   \
    M(LEAF, HFim, "hFim")

// The field's name is the attribute "xCampo" and its content the child "xTexto", so the two rows
// need different kinds.
#define CTE104_ObsCont(M)     \
    M(ATTR, XCampo, "xCampo") \
    M(LEAF, XTexto, "xTexto")

// Same shape as ObsCont, but a separate type bound to a separate element; a change to one does not
// reach the other.
#define CTE104_ObsFisco(M)    \
    M(ATTR, XCampo, "xCampo") \
    M(LEAF, XTexto, "xTexto")

// The issuer has no CPF and no Email row, unlike Rem, so code that handles parties uniformly
// cannot assume those members. Its phone is inside the address, in TEndeEmi.
#define CTE104_Emit(M)                         \
    M(LEAF, CNPJ, "CNPJ")                      \
    M(LEAF, IE, "IE")                          \
    M(LEAF, XNome, "xNome")                    \
    M(LEAF, XFant, "xFant")                    \
    M(GROUP, EnderEmit, "enderEmit", TEndeEmi)

// Differs from TEndereco in its tail: it has Fone and lacks CPais and XPais. This is why the two
// address types are not merged.
#define CTE104_TEndeEmi(M)      \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, CEP, "CEP")         \
    M(LEAF, UF, "UF")           \
    M(LEAF, Fone, "fone")

// The three lists at the end are alternative ways to name the documents carried: paper invoices,
// electronic invoices and other documents. They repeat directly under "rem", so each has its own
// list class and code that collects all documents has to visit all three.
#define CTE104_Rem(M)                                         \
    M(LEAF, CNPJ, "CNPJ")                                     \
    M(LEAF, CPF, "CPF")                                       \
    M(LEAF, IE, "IE")                                         \
    M(LEAF, XNome, "xNome")                                   \
    M(LEAF, XFant, "xFant")                                   \
    M(LEAF, Fone, "fone")                                     \
    M(GROUP, EnderReme, "enderReme", TEndereco)               \
    M(LEAF, Email, "email")                                   \
    M(LIST, InfNF, "infNF", InfNFList, InfNF)                 \
    M(LIST, InfNFe, "infNFe", InfNFeList, InfNFe)             \
    M(LIST, InfOutros, "infOutros", InfOutrosList, InfOutros)

// NCFOP is bound to "nCFOP" here, whereas Ide has CFOP bound to "CFOP". The amounts are
// independent texts: VNF is read from its own element and not worked out from VProd or the taxes.
#define CTE104_InfNF(M)                   \
    M(LEAF, NRoma, "nRoma")               \
    M(LEAF, NPed, "nPed")                 \
    M(LEAF, Mod, "mod")                   \
    M(LEAF, Serie, "serie")               \
    M(LEAF, NDoc, "nDoc")                 \
    M(LEAF, DEmi, "dEmi")                 \
    M(LEAF, VBC, "vBC")                   \
    M(LEAF, VICMS, "vICMS")               \
    M(LEAF, VBCST, "vBCST")               \
    M(LEAF, VST, "vST")                   \
    M(LEAF, VProd, "vProd")               \
    M(LEAF, VNF, "vNF")                   \
    M(LEAF, NCFOP, "nCFOP")               \
    M(LEAF, NPeso, "nPeso")               \
    M(LEAF, PIN, "PIN")                   \
    M(GROUP, LocRet, "locRet", TEndReEnt)

// Identity and address are flat in one type, with no nested address group. It serves two places:
// LocRet of an invoice and LocEnt of Dest.
#define CTE104_TEndReEnt(M)     \
    M(LEAF, CNPJ, "CNPJ")       \
    M(LEAF, CPF, "CPF")         \
    M(LEAF, XNome, "xNome")     \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, UF, "UF")

// Chave is the access key of an electronic invoice, so the details that InfNF spells out are not
// repeated here.
#define CTE104_InfNFe(M)    \
    M(LEAF, Chave, "chave") \
    M(LEAF, PIN, "PIN")

// TpDoc gives the kind of document as a code and DescOutros describes it in words.
#define CTE104_InfOutros(M)           \
    M(LEAF, TpDoc, "tpDoc")           \
    M(LEAF, DescOutros, "descOutros") \
    M(LEAF, NDoc, "nDoc")             \
    M(LEAF, DEmi, "dEmi")             \
    M(LEAF, VDocFisc, "vDocFisc")

// Same leaves as Receb, but the address element is "enderExped"; that name is why the two parties
// cannot share one table.
#define CTE104_Exped(M)                           \
    M(LEAF, CNPJ, "CNPJ")                         \
    M(LEAF, CPF, "CPF")                           \
    M(LEAF, IE, "IE")                             \
    M(LEAF, XNome, "xNome")                       \
    M(LEAF, Fone, "fone")                         \
    M(GROUP, EnderExped, "enderExped", TEndereco) \
    M(LEAF, Email, "email")

// Differs from Exped only in the name of its address element, "enderReceb", so a change to the
// common leaves belongs in both tables.
#define CTE104_Receb(M)                           \
    M(LEAF, CNPJ, "CNPJ")                         \
    M(LEAF, CPF, "CPF")                           \
    M(LEAF, IE, "IE")                             \
    M(LEAF, XNome, "xNome")                       \
    M(LEAF, Fone, "fone")                         \
    M(GROUP, EnderReceb, "enderReceb", TEndereco) \
    M(LEAF, Email, "email")

// LocEnt is a delivery place apart from EnderDest and has a different type, TEndReEnt, which
// carries its own CNPJ, CPF and name but no CEP.
#define CTE104_Dest(M)                          \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, IE, "IE")                           \
    M(LEAF, XNome, "xNome")                     \
    M(LEAF, Fone, "fone")                       \
    M(LEAF, ISUF, "ISUF")                       \
    M(GROUP, EnderDest, "enderDest", TEndereco) \
    M(LEAF, Email, "email")                     \
    M(GROUP, LocEnt, "locEnt", TEndReEnt)

// The list element is "Comp" with a capital. The total is not summed from the items: with
// components of "100.00" and "20.00", VTPrest still returns whatever text "vTPrest" holds.
#define CTE104_VPrest(M)                  \
    M(LEAF, VTPrest, "vTPrest")           \
    M(LEAF, VRec, "vRec")                 \
    M(LIST, Comp, "Comp", CompList, Comp)

// One named part of the service price; VComp is the amount as text.
#define CTE104_Comp(M)      \
    M(LEAF, XNome, "xNome") \
    M(LEAF, VComp, "vComp")

// "ICMS" is a wrapper whose type, TImp, lists the tax variants; the figures themselves lie one
// level further down.
#define CTE104_Imp(M)                 \
    M(GROUP, ICMS, "ICMS", TImp)      \
    M(LEAF, VTotTrib, "vTotTrib")     \
    M(LEAF, InfAdFisco, "infAdFisco")

// One row for each tax variant, named after the element that holds it. The variants do not share
// all their leaves, so a reader has to find the one that is present before asking for CST, a base
// or a rate. ImpComp uses this type too, so a new variant added here also appears there.
#define CTE104_TImp(M)                                \
    M(GROUP, ICMS00, "ICMS00", ICMS00)                \
    M(GROUP, ICMS20, "ICMS20", ICMS20)                \
    M(GROUP, ICMS45, "ICMS45", ICMS45)                \
    M(GROUP, ICMS60, "ICMS60", ICMS60)                \
    M(GROUP, ICMS90, "ICMS90", ICMS90)                \
    M(GROUP, ICMSOutraUF, "ICMSOutraUF", ICMSOutraUF) \
    M(GROUP, ICMSSN, "ICMSSN", ICMSSN)

// The plain form: base, rate and amount with no reduction.
#define CTE104_ICMS00(M)    \
    M(LEAF, CST, "CST")     \
    M(LEAF, VBC, "vBC")     \
    M(LEAF, PICMS, "pICMS") \
    M(LEAF, VICMS, "vICMS")

// ICMS00 plus PRedBC, which sits between CST and the base as in the schema.
#define CTE104_ICMS20(M)      \
    M(LEAF, CST, "CST")       \
    M(LEAF, PRedBC, "pRedBC") \
    M(LEAF, VBC, "vBC")       \
    M(LEAF, PICMS, "pICMS")   \
    M(LEAF, VICMS, "vICMS")

// No base, rate or amount exists in this variant; CST is all there is to read.
#define CTE104_ICMS45(M) \
    M(LEAF, CST, "CST")

// The leaves carry the suffix "STRet", and the amount comes before the rate, the reverse of
// ICMS00.
#define CTE104_ICMS60(M)              \
    M(LEAF, CST, "CST")               \
    M(LEAF, VBCSTRet, "vBCSTRet")     \
    M(LEAF, VICMSSTRet, "vICMSSTRet") \
    M(LEAF, PICMSSTRet, "pICMSSTRet") \
    M(LEAF, VCred, "vCred")

// The rows of ICMS20 followed by VCred.
#define CTE104_ICMS90(M)      \
    M(LEAF, CST, "CST")       \
    M(LEAF, PRedBC, "pRedBC") \
    M(LEAF, VBC, "vBC")       \
    M(LEAF, PICMS, "pICMS")   \
    M(LEAF, VICMS, "vICMS")   \
    M(LEAF, VCred, "vCred")

// Apart from CST the leaf names end in "OutraUF", so code written for ICMS90 cannot read this
// variant by the same names.
#define CTE104_ICMSOutraUF(M)               \
    M(LEAF, CST, "CST")                     \
    M(LEAF, PRedBCOutraUF, "pRedBCOutraUF") \
    M(LEAF, VBCOutraUF, "vBCOutraUF")       \
    M(LEAF, PICMSOutraUF, "pICMSOutraUF")   \
    M(LEAF, VICMSOutraUF, "vICMSOutraUF")

// The one variant without CST, so code that reads CST from whichever variant it finds needs a
// separate branch here.
#define CTE104_ICMSSN(M)    \
    M(LEAF, IndSN, "indSN")

// "contQt", "seg", "peri" and "veicNovos" repeat directly under this element and are LIST rows.
// "docAnt" occurs once and wraps its repeated children, so it is a GROUP whose type is itself a
// collection.
#define CTE104_InfCTeNorm(M)                                  \
    M(GROUP, InfCarga, "infCarga", InfCarga)                  \
    M(LIST, ContQt, "contQt", ContQtList, ContQt)             \
    M(GROUP, DocAnt, "docAnt", DocAnt)                        \
    M(LIST, Seg, "seg", SegList, Seg)                         \
    M(GROUP, InfModal, "infModal", InfModal)                  \
    M(LIST, Peri, "peri", PeriList, Peri)                     \
    M(LIST, VeicNovos, "veicNovos", VeicNovosList, VeicNovos) \
    M(GROUP, Cobr, "cobr", Cobr)                              \
    M(GROUP, InfCteSub, "infCteSub", InfCteSub)

// VCarga is the value of the cargo; the quantities are in the InfQ list, as one cargo can be
// measured in several units.
#define CTE104_InfCarga(M)                \
    M(LEAF, VCarga, "vCarga")             \
    M(LEAF, ProPred, "proPred")           \
    M(LEAF, XOutCat, "xOutCat")           \
    M(LIST, InfQ, "infQ", InfQList, InfQ)

// QCarga means something only together with CUnid and TpMed. Quantities of different units, such
// as a weight and a number of volumes, must not be added up.
#define CTE104_InfQ(M)        \
    M(LEAF, CUnid, "cUnid")   \
    M(LEAF, TpMed, "tpMed")   \
    M(LEAF, QCarga, "qCarga")

// The seals form a list inside each container, so two containers with three seals each give two
// ContQt items with a LacContQtList of three.
#define CTE104_ContQt(M)                                      \
    M(LEAF, NCont, "nCont")                                   \
    M(LIST, LacContQt, "lacContQt", LacContQtList, LacContQt) \
    M(LEAF, DPrev, "dPrev")

// One seal; the number is text, so letters and leading zeros survive.
#define CTE104_LacContQt(M)   \
    M(LEAF, NLacre, "nLacre")

// The class is registered as COLLECTION because its only content is the repeated "emiDocAnt". With
// ITEMS the type itself is the collection, so no separate list class is declared as a LIST row
// would need.
#define CTE104_DocAnt(M)                        \
    M(ITEMS, EmiDocAnt, "emiDocAnt", EmiDocAnt)

// One issuer of earlier transport documents. The documents lie two levels below: two issuers with
// two "idDocAnt" each, and three "idDocAntPap" in each of those, make 2 x 2 x 3 = 12 documents,
// reached by three nested loops.
#define CTE104_EmiDocAnt(M)                               \
    M(LEAF, CNPJ, "CNPJ")                                 \
    M(LEAF, CPF, "CPF")                                   \
    M(LEAF, IE, "IE")                                     \
    M(LEAF, UF, "UF")                                     \
    M(LEAF, XNome, "xNome")                               \
    M(LIST, IdDocAnt, "idDocAnt", IdDocAntList, IdDocAnt)

// Paper and electronic documents are kept in separate lists because their items have no leaf in
// common.
#define CTE104_IdDocAnt(M)                                            \
    M(LIST, IdDocAntPap, "idDocAntPap", IdDocAntPapList, IdDocAntPap) \
    M(LIST, IdDocAntEle, "idDocAntEle", IdDocAntEleList, IdDocAntEle)

// A paper document has no access key, so type, series, number and date identify it together. The
// sub-series element is "subser" here but "subserie" in RefNF.
#define CTE104_IdDocAntPap(M) \
    M(LEAF, TpDoc, "tpDoc")   \
    M(LEAF, Serie, "serie")   \
    M(LEAF, Subser, "subser") \
    M(LEAF, NDoc, "nDoc")     \
    M(LEAF, DEmi, "dEmi")

// An electronic document is identified by its access key alone.
#define CTE104_IdDocAntEle(M) \
    M(LEAF, Chave, "chave")

// VCarga has the same name as the leaf in InfCarga but is a separate element under "seg"; the two
// values are not compared.
#define CTE104_Seg(M)           \
    M(LEAF, RespSeg, "respSeg") \
    M(LEAF, XSeg, "xSeg")       \
    M(LEAF, NApol, "nApol")     \
    M(LEAF, NAver, "nAver")     \
    M(LEAF, VCarga, "vCarga")

// Only the version attribute is bound. The transport-mode content under "infModal" has no row, so
// it cannot be reached through a member of this type.
#define CTE104_InfModal(M)              \
    M(ATTR, VersaoModal, "versaoModal")

// NONU is the UN number of the dangerous goods; as text it keeps its leading zeros, so "0004" is
// not turned into 4. QTotProd and QVolTipo are texts as well and need parsing by the caller.
#define CTE104_Peri(M)                  \
    M(LEAF, NONU, "nONU")               \
    M(LEAF, XNomeAE, "xNomeAE")         \
    M(LEAF, XClaRisco, "xClaRisco")     \
    M(LEAF, GrEmb, "grEmb")             \
    M(LEAF, QTotProd, "qTotProd")       \
    M(LEAF, QVolTipo, "qVolTipo")       \
    M(LEAF, PontoFulgor, "pontoFulgor")

// CCor is the colour's code and XCor its description, a difference of one letter in both the C++
// and the XML names.
#define CTE104_VeicNovos(M)   \
    M(LEAF, Chassi, "chassi") \
    M(LEAF, CCor, "cCor")     \
    M(LEAF, XCor, "xCor")     \
    M(LEAF, CMod, "cMod")     \
    M(LEAF, VUnit, "vUnit")   \
    M(LEAF, VFrete, "vFrete")

// One invoice, Fat, can go with several instalments, which is why only Dup is a list.
#define CTE104_Cobr(M)                \
    M(GROUP, Fat, "fat", Fat)         \
    M(LIST, Dup, "dup", DupList, Dup)

// VLiq is read from its own element and not computed: VOrig "1000.00" and VDesc "50.00" give
// "950.00" only when the document says so.
#define CTE104_Fat(M)       \
    M(LEAF, NFat, "nFat")   \
    M(LEAF, VOrig, "vOrig") \
    M(LEAF, VDesc, "vDesc") \
    M(LEAF, VLiq, "vLiq")

// One instalment with its number, due date and amount.
#define CTE104_Dup(M)       \
    M(LEAF, NDup, "nDup")   \
    M(LEAF, DVenc, "dVenc") \
    M(LEAF, VDup, "vDup")

// ChCte is bound to "chCte", while the protocol's key is "chCTe"; exchanging the two would make
// the lookup miss. The two groups are alternatives that depend on whether the taker pays ICMS.
#define CTE104_InfCteSub(M)                           \
    M(LEAF, ChCte, "chCte")                           \
    M(GROUP, TomaICMS, "tomaICMS", TomaICMS)          \
    M(GROUP, TomaNaoICMS, "tomaNaoICMS", TomaNaoICMS)

// Three alternative references: two are leaves holding an access key, while RefNF is a group, as a
// paper invoice needs several fields to be identified.
#define CTE104_TomaICMS(M)          \
    M(LEAF, RefNFe, "refNFe")       \
    M(GROUP, RefNF, "refNF", RefNF) \
    M(LEAF, RefCte, "refCte")

// Nro is the number of the invoice here, whereas Nro in the address types is the street number.
#define CTE104_RefNF(M)           \
    M(LEAF, CNPJ, "CNPJ")         \
    M(LEAF, Mod, "mod")           \
    M(LEAF, Serie, "serie")       \
    M(LEAF, Subserie, "subserie") \
    M(LEAF, Nro, "nro")           \
    M(LEAF, Valor, "valor")       \
    M(LEAF, DEmi, "dEmi")

// Its single leaf refers to the annulment CT-e.
#define CTE104_TomaNaoICMS(M)       \
    M(LEAF, RefCteAnu, "refCteAnu")

// The complemented CT-e is named by "chave" here, not by "chCte" as in InfCteSub and InfCteAnu.
#define CTE104_InfCteComp(M)                    \
    M(LEAF, Chave, "chave")                     \
    M(GROUP, VPresComp, "vPresComp", VPresComp) \
    M(GROUP, ImpComp, "impComp", ImpComp)

// Unlike VPrest it has no VRec, and its items are "compComp" elements, so it needs its own list
// and item classes.
#define CTE104_VPresComp(M)                               \
    M(LEAF, VTPrest, "vTPrest")                           \
    M(LIST, CompComp, "compComp", CompCompList, CompComp)

// The same two leaves as Comp, kept as a separate type under a different element name.
#define CTE104_CompComp(M)  \
    M(LEAF, XNome, "xNome") \
    M(LEAF, VComp, "vComp")

// Reuses TImp under the name "ICMSComp", so tax code written for a TImp also works for a
// complement once it is handed this group.
#define CTE104_ImpComp(M)                \
    M(GROUP, ICMSComp, "ICMSComp", TImp) \
    M(LEAF, VTotTrib, "vTotTrib")        \
    M(LEAF, InfAdFisco, "infAdFisco")

// ChCte is the key of the annulled CT-e, not of the document that carries this group.
#define CTE104_InfCteAnu(M) \
    M(LEAF, ChCte, "chCte") \
    M(LEAF, DEmi, "dEmi")

// The XML-DSig transforms with this layout's item reads, named after the item (Get_Transform,
// Get_XPath); the other signature types come from XmlDsigTable.h.
#define CTE104_TransformsType(M)                    \
    M(ITEMS, Transform, "Transform", TransformType)

// A collection that also has an attribute: Algorithm belongs to the transform itself, while the
// items are its "XPath" children. TEXTITEMS names no item type because each item is plain text, in
// contrast to the ITEMS row above.
#define CTE104_TransformType(M)     \
    M(ATTR, Algorithm, "Algorithm") \
    M(TEXTITEMS, XPath, "XPath")

// Versao is the protocol's own attribute, separate from those of "cteProc" and "infCte"; nothing
// here checks that they agree. Signature has the same type as the one under TCTe but is a
// different element, so take care which parent it is read from.
#define CTE104_TProtCTe(M)                                                               \
    M(ATTR, Versao, "versao")                                                            \
    M(GROUP, InfProt, "infProt", InfProt)                                                \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

// ChCTe ties the protocol to its CT-e by the bare 44-digit key. DigVal repeats the digest of the
// authorized CT-e, to be compared with DigestValue in the signature under TCTe; the binding
// returns both as text and does not compare them. CStat is the result code and XMotivo its
// wording, so decisions belong on CStat.
#define CTE104_InfProt(M)         \
    M(ATTR, Id, "Id")             \
    M(LEAF, TpAmb, "tpAmb")       \
    M(LEAF, VerAplic, "verAplic") \
    M(LEAF, ChCTe, "chCTe")       \
    M(LEAF, DhRecbto, "dhRecbto") \
    M(LEAF, NProt, "nProt")       \
    M(LEAF, DigVal, "digVal")     \
    M(LEAF, CStat, "cStat")       \
    M(LEAF, XMotivo, "xMotivo")
