/*
 * Describes the whole NF-e 2.00 document as preprocessor data: one master list of classes, then a
 * member table for each node class of the layout. An includer expands NFE200_CLASSES with its own
 * callbacks; a NODE row hands over a class name and the name of its member table, and calling that
 * table with a callback M yields one row per member. GROUP and LIST rows name the child's class,
 * which leads on to the child's own table, so the nesting is followed by name from nfeProc down to
 * the leaves. Several expansions can use the same rows and so stay in step.
 */
#pragma once
// The layout table of the processed NF-e, layout 2.00 (root "nfeProc"): every complex type with
// its members in accessor order, attributes first. Expanded by src/xml_bindings/frame
// (BindingFrame.h tells how).
//
// Where this binding and the published layout part ways (kept as the first-generation import
// expects them):
// - "ide" and "avulsa" bind the issue date as "dhEmi" where the layout writes "dEmi";
// - "DI", "adi", "dup", "obsCont", "obsFisco" and "deduc" are single children although the
//   layout repeats them.
// "Signature" under "NFe" and "protNFe" is bound in the XML-DSig namespace, where signed
// documents carry it; everything below it follows its parent.

#include "src/xml_bindings/frame/XmlDsigTable.h"

#define NFE200_CLASSES(NODE, COLLECTION, LIST, TEXTLIST)        \
    /* root, signed document, information block */              \
    NODE(TNfeProc, NFE200_TNfeProc)                             \
    NODE(TNFe, NFE200_TNFe)                                     \
    NODE(InfNFe, NFE200_InfNFe)                                 \
    /* identification and referenced documents */              \
    NODE(Ide, NFE200_Ide)                                       \
    LIST(NFrefList, NFref)                                      \
    NODE(NFref, NFE200_NFref)                                   \
    NODE(RefNF, NFE200_RefNF)                                   \
    NODE(RefNFP, NFE200_RefNFP)                                 \
    NODE(RefECF, NFE200_RefECF)                                 \
    /* issuer, separate issuance, recipient, places */          \
    NODE(Emit, NFE200_Emit)                                     \
    NODE(TEnderEmi, NFE200_TEnderEmi)                           \
    NODE(Avulsa, NFE200_Avulsa)                                 \
    NODE(Dest, NFE200_Dest)                                     \
    NODE(TEndereco, NFE200_TEndereco)                           \
    NODE(TLocal, NFE200_TLocal)                                 \
    /* items and product detail */                              \
    LIST(DetList, Det)                                          \
    NODE(Det, NFE200_Det)                                       \
    NODE(Prod, NFE200_Prod)                                     \
    NODE(DI, NFE200_DI)                                         \
    NODE(Adi, NFE200_Adi)                                       \
    NODE(VeicProd, NFE200_VeicProd)                             \
    LIST(MedList, Med)                                          \
    NODE(Med, NFE200_Med)                                       \
    LIST(ArmaList, Arma)                                        \
    NODE(Arma, NFE200_Arma)                                     \
    NODE(Comb, NFE200_Comb)                                     \
    NODE(CIDE, NFE200_CIDE)                                     \
    /* item taxes and ICMS by tax situation */                  \
    NODE(Imposto, NFE200_Imposto)                               \
    NODE(ICMS, NFE200_ICMS)                                     \
    NODE(ICMS00, NFE200_ICMS00)                                 \
    NODE(ICMS10, NFE200_ICMS10)                                 \
    NODE(ICMS20, NFE200_ICMS20)                                 \
    NODE(ICMS30, NFE200_ICMS30)                                 \
    NODE(ICMS40, NFE200_ICMS40)                                 \
    NODE(ICMS51, NFE200_ICMS51)                                 \
    NODE(ICMS60, NFE200_ICMS60)                                 \
    NODE(ICMS70, NFE200_ICMS70)                                 \
    NODE(ICMS90, NFE200_ICMS90)                                 \
    /* ICMS partition, retained ST, Simples Nacional */         \
    NODE(ICMSPart, NFE200_ICMSPart)                             \
    NODE(ICMSST, NFE200_ICMSST)                                 \
    NODE(ICMSSN101, NFE200_ICMSSN101)                           \
    NODE(ICMSSN102, NFE200_ICMSSN102)                           \
    NODE(ICMSSN201, NFE200_ICMSSN201)                           \
    NODE(ICMSSN202, NFE200_ICMSSN202)                           \
    NODE(ICMSSN500, NFE200_ICMSSN500)                           \
    NODE(ICMSSN900, NFE200_ICMSSN900)                           \
    /* IPI, import tax, ISSQN */                                \
    NODE(IPI, NFE200_IPI)                                       \
    NODE(IPITrib, NFE200_IPITrib)                               \
    NODE(IPINT, NFE200_IPINT)                                   \
    NODE(II, NFE200_II)                                         \
    NODE(ISSQN, NFE200_ISSQN)                                   \
    /* PIS and COFINS */                                        \
    NODE(PIS, NFE200_PIS)                                       \
    NODE(PISAliq, NFE200_PISAliq)                               \
    NODE(PISQtde, NFE200_PISQtde)                               \
    NODE(PISNT, NFE200_PISNT)                                   \
    NODE(PISOutr, NFE200_PISOutr)                               \
    NODE(PISST, NFE200_PISST)                                   \
    NODE(COFINS, NFE200_COFINS)                                 \
    NODE(COFINSAliq, NFE200_COFINSAliq)                         \
    NODE(COFINSQtde, NFE200_COFINSQtde)                         \
    NODE(COFINSNT, NFE200_COFINSNT)                             \
    NODE(COFINSOutr, NFE200_COFINSOutr)                         \
    NODE(COFINSST, NFE200_COFINSST)                             \
    /* totals */                                                \
    NODE(Total, NFE200_Total)                                   \
    NODE(ICMSTot, NFE200_ICMSTot)                               \
    NODE(ISSQNtot, NFE200_ISSQNtot)                             \
    NODE(RetTrib, NFE200_RetTrib)                               \
    /* transport and billing */                                 \
    NODE(Transp, NFE200_Transp)                                 \
    NODE(Transporta, NFE200_Transporta)                         \
    NODE(RetTransp, NFE200_RetTransp)                           \
    NODE(TVeiculo, NFE200_TVeiculo)                             \
    LIST(TVeiculoList, TVeiculo)                                \
    LIST(VolList, Vol)                                          \
    NODE(Vol, NFE200_Vol)                                       \
    LIST(LacresList, Lacres)                                    \
    NODE(Lacres, NFE200_Lacres)                                 \
    NODE(Cobr, NFE200_Cobr)                                     \
    NODE(Fat, NFE200_Fat)                                       \
    NODE(Dup, NFE200_Dup)                                       \
    /* additional information, export, purchase, sugar cane */  \
    NODE(InfAdic, NFE200_InfAdic)                               \
    NODE(ObsCont, NFE200_ObsCont)                               \
    NODE(ObsFisco, NFE200_ObsFisco)                             \
    LIST(ProcRefList, ProcRef)                                  \
    NODE(ProcRef, NFE200_ProcRef)                               \
    NODE(Exporta, NFE200_Exporta)                               \
    NODE(Compra, NFE200_Compra)                                 \
    NODE(Cana, NFE200_Cana)                                     \
    LIST(ForDiaList, ForDia)                                    \
    NODE(ForDia, NFE200_ForDia)                                 \
    NODE(Deduc, NFE200_Deduc)                                   \
    /* authorization protocol */                                \
    NODE(TProtNFe, NFE200_TProtNFe)                             \
    NODE(InfProt, NFE200_InfProt)                               \
    /* XML signature */                                         \
    XMLDSIG_CLASSES(NODE, COLLECTION, NFE200_TransformsType,    \
                    NFE200_TransformType)

// ------------------------------------------------------------------ root

#define NFE200_TNfeProc(M)                 \
    M(ATTR, Versao, "versao")              \
    M(GROUP, NFe, "NFe", TNFe)             \
    M(GROUP, ProtNFe, "protNFe", TProtNFe)

// The leading :: finds the namespace constant from the global scope, whatever namespace the table
// is expanded in. Rows run from three arguments (ATTR, LEAF) to five (LIST, GROUP_NS), so a
// callback passed as M has to be variadic.
#define NFE200_TNFe(M)                                                                   \
    M(GROUP, InfNFe, "infNFe", InfNFe)                                                   \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

// Retirada and Entrega share the class TLocal under two element names, so a row added there
// appears in both. A LIST row gives the element, the list class and then the item class: "det" is
// a DetList of Det. The document's signature refers to this element through its Id, so changing a
// value below it in a signed document breaks the digest.
#define NFE200_InfNFe(M)                   \
    M(ATTR, Versao, "versao")              \
    M(ATTR, Id, "Id")                      \
    M(GROUP, Ide, "ide", Ide)              \
    M(GROUP, Emit, "emit", Emit)           \
    M(GROUP, Avulsa, "avulsa", Avulsa)     \
    M(GROUP, Dest, "dest", Dest)           \
    M(GROUP, Retirada, "retirada", TLocal) \
    M(GROUP, Entrega, "entrega", TLocal)   \
    M(LIST, Det, "det", DetList, Det)      \
    M(GROUP, Total, "total", Total)        \
    M(GROUP, Transp, "transp", Transp)     \
    M(GROUP, Cobr, "cobr", Cobr)           \
    M(GROUP, InfAdic, "infAdic", InfAdic)  \
    M(GROUP, Exporta, "exporta", Exporta)  \
    M(GROUP, Compra, "compra", Compra)     \
    M(GROUP, Cana, "cana", Cana)

// ------------------------------------------------------------------ identification

#define NFE200_Ide(M)                         \
    M(LEAF, CUF, "cUF")                       \
    M(LEAF, CNF, "cNF")                       \
    M(LEAF, NatOp, "natOp")                   \
    M(LEAF, IndPag, "indPag")                 \
    M(LEAF, Mod, "mod")                       \
    M(LEAF, Serie, "serie")                   \
    M(LEAF, NNF, "nNF")                       \
    M(LEAF, DhEmi, "dhEmi")                   \
    M(LEAF, DSaiEnt, "dSaiEnt")               \
    M(LEAF, HSaiEnt, "hSaiEnt")               \
    M(LEAF, TpNF, "tpNF")                     \
    M(LEAF, CMunFG, "cMunFG")                 \
    M(LIST, NFref, "NFref", NFrefList, NFref) \
    M(LEAF, TpImp, "tpImp")                   \
    M(LEAF, TpEmis, "tpEmis")                 \
    M(LEAF, CDV, "cDV")                       \
    M(LEAF, TpAmb, "tpAmb")                   \
    M(LEAF, FinNFe, "finNFe")                 \
    M(LEAF, ProcEmi, "procEmi")               \
    M(LEAF, VerProc, "verProc")               \
    M(LEAF, DhCont, "dhCont")                 \
    M(LEAF, XJust, "xJust")

// One entry refers to one document, and the layout treats the five members as alternatives. The
// table does not express that, so a reader has to test which child is present. refNFe and refCTe
// are leaves because an access key identifies a document by itself; the others need a group of
// fields.
#define NFE200_NFref(M)                \
    M(LEAF, RefNFe, "refNFe")          \
    M(GROUP, RefNF, "refNF", RefNF)    \
    M(GROUP, RefNFP, "refNFP", RefNFP) \
    M(LEAF, RefCTe, "refCTe")          \
    M(GROUP, RefECF, "refECF", RefECF)

// XML names are case-sensitive, so the quoted string keeps the layout's spelling, while the
// accessor is the same name with its first letter in upper case: "cUF" gives CUF, "nNF" gives NNF,
// and "AAMM" stays as it is.
#define NFE200_RefNF(M)     \
    M(LEAF, CUF, "cUF")     \
    M(LEAF, AAMM, "AAMM")   \
    M(LEAF, CNPJ, "CNPJ")   \
    M(LEAF, Mod, "mod")     \
    M(LEAF, Serie, "serie") \
    M(LEAF, NNF, "nNF")

// Repeats the RefNF rows with CPF and IE inserted after CNPJ. The tables do not build on each
// other, so a change to a shared field has to be made in both.
#define NFE200_RefNFP(M)    \
    M(LEAF, CUF, "cUF")     \
    M(LEAF, AAMM, "AAMM")   \
    M(LEAF, CNPJ, "CNPJ")   \
    M(LEAF, CPF, "CPF")     \
    M(LEAF, IE, "IE")       \
    M(LEAF, Mod, "mod")     \
    M(LEAF, Serie, "serie") \
    M(LEAF, NNF, "nNF")

// The receipt is found by the pair: nECF tells the fiscal printer and nCOO the operation counter
// on it, so neither is enough alone.
#define NFE200_RefECF(M)  \
    M(LEAF, Mod, "mod")   \
    M(LEAF, NECF, "nECF") \
    M(LEAF, NCOO, "nCOO")

// ------------------------------------------------------------------ issuer, recipient, places

#define NFE200_Emit(M)                          \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, XNome, "xNome")                     \
    M(LEAF, XFant, "xFant")                     \
    M(GROUP, EnderEmit, "enderEmit", TEnderEmi) \
    M(LEAF, IE, "IE")                           \
    M(LEAF, IEST, "IEST")                       \
    M(LEAF, IM, "IM")                           \
    M(LEAF, CNAE, "CNAE")                       \
    M(LEAF, CRT, "CRT")

// Has the same eleven rows as TEndereco in the same order, yet is a separate class. Issuer and
// recipient addresses are therefore different C++ types, and a row added to one does not reach the
// other.
#define NFE200_TEnderEmi(M)     \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, UF, "UF")           \
    M(LEAF, CEP, "CEP")         \
    M(LEAF, CPais, "cPais")     \
    M(LEAF, XPais, "xPais")     \
    M(LEAF, Fone, "fone")

// The accessor and the quoted name can change independently: a new string binds another element
// without touching callers, while a new accessor name breaks callers but binds the same element.
#define NFE200_Avulsa(M)        \
    M(LEAF, CNPJ, "CNPJ")       \
    M(LEAF, XOrgao, "xOrgao")   \
    M(LEAF, Matr, "matr")       \
    M(LEAF, XAgente, "xAgente") \
    M(LEAF, Fone, "fone")       \
    M(LEAF, UF, "UF")           \
    M(LEAF, NDAR, "nDAR")       \
    M(LEAF, DhEmi, "dhEmi")     \
    M(LEAF, VDAR, "vDAR")       \
    M(LEAF, RepEmi, "repEmi")   \
    M(LEAF, DPag, "dPag")

// CNPJ and CPF are alternatives in the layout, but nothing here links them, so code that needs the
// recipient's tax number has to look at both.
#define NFE200_Dest(M)                          \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, XNome, "xNome")                     \
    M(GROUP, EnderDest, "enderDest", TEndereco) \
    M(LEAF, IE, "IE")                           \
    M(LEAF, ISUF, "ISUF")                       \
    M(LEAF, Email, "email")

// cMun with xMun, and cPais with xPais, are the code and the name of the same place. They are
// independent leaves, so code that changes one has to change its partner too.
#define NFE200_TEndereco(M)     \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, UF, "UF")           \
    M(LEAF, CEP, "CEP")         \
    M(LEAF, CPais, "cPais")     \
    M(LEAF, XPais, "xPais")     \
    M(LEAF, Fone, "fone")

// Starts with the tax number and stops at UF, without postal code, country or phone. Code shared
// with the two address tables can count on just the seven rows from XLgr to UF.
#define NFE200_TLocal(M)        \
    M(LEAF, CNPJ, "CNPJ")       \
    M(LEAF, CPF, "CPF")         \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, UF, "UF")

// ------------------------------------------------------------------ items and product detail

#define NFE200_Det(M)                     \
    M(ATTR, NItem, "nItem")               \
    M(GROUP, Prod, "prod", Prod)          \
    M(GROUP, Imposto, "imposto", Imposto) \
    M(LEAF, InfAdProd, "infAdProd")

// The commercial measure (UCom, QCom, VUnCom) and the taxable one (UTrib, QTrib, VUnTrib) describe
// the same goods in two units. One box of 12 sold for 24.00 can be QCom 1 at 24.00 and QTrib 12 at
// 2.00; both products give VProd 24.00. VeicProd, Med, Arma and Comb are alternatives for special
// goods, so an ordinary item has none of them.
#define NFE200_Prod(M)                           \
    M(LEAF, CProd, "cProd")                      \
    M(LEAF, CEAN, "cEAN")                        \
    M(LEAF, XProd, "xProd")                      \
    M(LEAF, NCM, "NCM")                          \
    M(LEAF, EXTIPI, "EXTIPI")                    \
    M(LEAF, CFOP, "CFOP")                        \
    M(LEAF, UCom, "uCom")                        \
    M(LEAF, QCom, "qCom")                        \
    M(LEAF, VUnCom, "vUnCom")                    \
    M(LEAF, VProd, "vProd")                      \
    M(LEAF, CEANTrib, "cEANTrib")                \
    M(LEAF, UTrib, "uTrib")                      \
    M(LEAF, QTrib, "qTrib")                      \
    M(LEAF, VUnTrib, "vUnTrib")                  \
    M(LEAF, VFrete, "vFrete")                    \
    M(LEAF, VSeg, "vSeg")                        \
    M(LEAF, VDesc, "vDesc")                      \
    M(LEAF, VOutro, "vOutro")                    \
    M(LEAF, IndTot, "indTot")                    \
    M(GROUP, DI, "DI", DI)                       \
    M(LEAF, XPed, "xPed")                        \
    M(LEAF, NItemPed, "nItemPed")                \
    M(GROUP, VeicProd, "veicProd", VeicProd)     \
    M(LIST, Med, "med", MedList, Med)            \
    M(LIST, Arma, "arma", ArmaList, Arma)        \
    M(GROUP, Comb, "comb", Comb)

// Three names here are easily confused: DI is the group in Prod, NDI is the number of the
// declaration and DDI its date, bound to "dDI".
#define NFE200_DI(M)                    \
    M(LEAF, NDI, "nDI")                 \
    M(LEAF, DDI, "dDI")                 \
    M(LEAF, XLocDesemb, "xLocDesemb")   \
    M(LEAF, UFDesemb, "UFDesemb")       \
    M(LEAF, DDesemb, "dDesemb")         \
    M(LEAF, CExportador, "cExportador") \
    M(GROUP, Adi, "adi", Adi)

// Reached through Prod, DI and Adi, each a single child, so one item yields at most one addition.
// NAdicao numbers the addition and NSeqAdic the item within it.
#define NFE200_Adi(M)                   \
    M(LEAF, NAdicao, "nAdicao")         \
    M(LEAF, NSeqAdic, "nSeqAdic")       \
    M(LEAF, CFabricante, "cFabricante") \
    M(LEAF, VDescDI, "vDescDI")

// VIN does not hold the vehicle number, which is in Chassi; it tells whether that number was
// re-stamped. CCor and CCorDENATRAN are two separate colour codes, so one cannot stand in for the
// other.
#define NFE200_VeicProd(M)                \
    M(LEAF, TpOp, "tpOp")                 \
    M(LEAF, Chassi, "chassi")             \
    M(LEAF, CCor, "cCor")                 \
    M(LEAF, XCor, "xCor")                 \
    M(LEAF, Pot, "pot")                   \
    M(LEAF, Cilin, "cilin")               \
    M(LEAF, PesoL, "pesoL")               \
    M(LEAF, PesoB, "pesoB")               \
    M(LEAF, NSerie, "nSerie")             \
    M(LEAF, TpComb, "tpComb")             \
    M(LEAF, NMotor, "nMotor")             \
    M(LEAF, CMT, "CMT")                   \
    M(LEAF, Dist, "dist")                 \
    M(LEAF, AnoMod, "anoMod")             \
    M(LEAF, AnoFab, "anoFab")             \
    M(LEAF, TpPint, "tpPint")             \
    M(LEAF, TpVeic, "tpVeic")             \
    M(LEAF, EspVeic, "espVeic")           \
    M(LEAF, VIN, "VIN")                   \
    M(LEAF, CondVeic, "condVeic")         \
    M(LEAF, CMod, "cMod")                 \
    M(LEAF, CCorDENATRAN, "cCorDENATRAN") \
    M(LEAF, Lota, "lota")                 \
    M(LEAF, TpRest, "tpRest")

// One entry stands for one batch, and a product line may draw on several: 100 units can be QLote
// 60 and QLote 40, each with its own DFab and DVal. Code that needs the expiry date has to walk
// the list.
#define NFE200_Med(M)       \
    M(LEAF, NLote, "nLote") \
    M(LEAF, QLote, "qLote") \
    M(LEAF, DFab, "dFab")   \
    M(LEAF, DVal, "dVal")   \
    M(LEAF, VPMC, "vPMC")

// One entry stands for one weapon, because serial and barrel numbers belong to the single piece;
// an item with three weapons carries three entries.
#define NFE200_Arma(M)        \
    M(LEAF, TpArma, "tpArma") \
    M(LEAF, NSerie, "nSerie") \
    M(LEAF, NCano, "nCano")   \
    M(LEAF, Descr, "descr")

// QTemp is the quantity billed at ambient temperature, so it can differ from the quantities in
// Prod and must not be used in their place. CIDE is a group of its own because base, rate and
// value come or stay away together.
#define NFE200_Comb(M)            \
    M(LEAF, CProdANP, "cProdANP") \
    M(LEAF, CODIF, "CODIF")       \
    M(LEAF, QTemp, "qTemp")       \
    M(LEAF, UFCons, "UFCons")     \
    M(GROUP, CIDE, "CIDE", CIDE)

// The contribution is charged by quantity: QBCProd 1000 at VAliqProd 0.05 gives VCIDE 50.00. The
// three leaves are independent, and nothing here recomputes the third when one of the others
// changes.
#define NFE200_CIDE(M)              \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCIDE, "vCIDE")

// ------------------------------------------------------------------ item taxes and ICMS

#define NFE200_Imposto(M)                    \
    M(GROUP, ICMS, "ICMS", ICMS)             \
    M(GROUP, IPI, "IPI", IPI)                \
    M(GROUP, II, "II", II)                   \
    M(GROUP, ISSQN, "ISSQN", ISSQN)          \
    M(GROUP, PIS, "PIS", PIS)                \
    M(GROUP, PISST, "PISST", PISST)          \
    M(GROUP, COFINS, "COFINS", COFINS)       \
    M(GROUP, COFINSST, "COFINSST", COFINSST)

// An item carries one of these children, so a reader tests them until one is present, and that
// child decides which leaves exist. Its name is not the full tax code: ICMS40 also serves codes 41
// and 50, so the CST leaf inside has to be read. A new variant takes three edits: its member
// table, a NODE row in NFE200_CLASSES and a GROUP row here.
#define NFE200_ICMS(M)                          \
    M(GROUP, ICMS00, "ICMS00", ICMS00)          \
    M(GROUP, ICMS10, "ICMS10", ICMS10)          \
    M(GROUP, ICMS20, "ICMS20", ICMS20)          \
    M(GROUP, ICMS30, "ICMS30", ICMS30)          \
    M(GROUP, ICMS40, "ICMS40", ICMS40)          \
    M(GROUP, ICMS51, "ICMS51", ICMS51)          \
    M(GROUP, ICMS60, "ICMS60", ICMS60)          \
    M(GROUP, ICMS70, "ICMS70", ICMS70)          \
    M(GROUP, ICMS90, "ICMS90", ICMS90)          \
    M(GROUP, ICMSPart, "ICMSPart", ICMSPart)    \
    M(GROUP, ICMSST, "ICMSST", ICMSST)          \
    M(GROUP, ICMSSN101, "ICMSSN101", ICMSSN101) \
    M(GROUP, ICMSSN102, "ICMSSN102", ICMSSN102) \
    M(GROUP, ICMSSN201, "ICMSSN201", ICMSSN201) \
    M(GROUP, ICMSSN202, "ICMSSN202", ICMSSN202) \
    M(GROUP, ICMSSN500, "ICMSSN500", ICMSSN500) \
    M(GROUP, ICMSSN900, "ICMSSN900", ICMSSN900)

// Rates are written as percentages, not fractions: VBC 1000.00 at PICMS 18.00 gives VICMS 180.00.
// The same holds for the PICMS leaves of the other variants.
#define NFE200_ICMS00(M)    \
    M(LEAF, Orig, "orig")   \
    M(LEAF, CST, "CST")     \
    M(LEAF, ModBC, "modBC") \
    M(LEAF, VBC, "vBC")     \
    M(LEAF, PICMS, "pICMS") \
    M(LEAF, VICMS, "vICMS")

// The six rows of ICMS00 followed by six for tax substitution, ModBCST to VICMSST. With an own VBC
// of 1000.00 and PMVAST 40, VBCST is 1400.00; 18 percent of that is 252.00, and less the own VICMS
// of 180.00 leaves VICMSST 72.00. The substitution block is written out again in ICMS30, ICMS70,
// ICMS90, ICMSPart, ICMSSN201, ICMSSN202 and ICMSSN900, so a change to it has to be repeated
// there.
#define NFE200_ICMS10(M)          \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBC, "modBC")       \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, PICMS, "pICMS")       \
    M(LEAF, VICMS, "vICMS")       \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")

// PRedBC is the percentage cut from the base, and VBC holds the result: 1000.00 reduced by 10
// gives VBC 900.00, which at 18 percent gives VICMS 162.00. Applying PRedBC to VBC again would
// reduce it twice.
#define NFE200_ICMS20(M)      \
    M(LEAF, Orig, "orig")     \
    M(LEAF, CST, "CST")       \
    M(LEAF, ModBC, "modBC")   \
    M(LEAF, PRedBC, "pRedBC") \
    M(LEAF, VBC, "vBC")       \
    M(LEAF, PICMS, "pICMS")   \
    M(LEAF, VICMS, "vICMS")

// Holds the substitution block without VBC, PICMS or VICMS, so code that sums VICMS across the
// variants has to leave this class out.
#define NFE200_ICMS30(M)          \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")

// VICMS goes with MotDesICMS here: it is the tax relieved, not tax charged, so adding it to the
// tax due would overstate the total.
#define NFE200_ICMS40(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, VICMS, "vICMS")           \
    M(LEAF, MotDesICMS, "motDesICMS")

// Same seven rows as ICMS20, but a class of its own. The layout lets the rows after CST be missing
// when the tax is deferred, so finding the group does not mean that VBC or VICMS is there.
#define NFE200_ICMS51(M)      \
    M(LEAF, Orig, "orig")     \
    M(LEAF, CST, "CST")       \
    M(LEAF, ModBC, "modBC")   \
    M(LEAF, PRedBC, "pRedBC") \
    M(LEAF, VBC, "vBC")       \
    M(LEAF, PICMS, "pICMS")   \
    M(LEAF, VICMS, "vICMS")

// The Ret leaves hold tax already withheld earlier in the supply chain. They are named apart from
// VBCST and VICMSST because they are not charged on this document and do not belong in its
// substitution total.
#define NFE200_ICMS60(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, VBCSTRet, "vBCSTRet")     \
    M(LEAF, VICMSSTRet, "vICMSSTRet")

// The rows of ICMS20 followed by the substitution block. There are two separate reductions: PRedBC
// acts on the own base and PRedBCST on the substitution base.
#define NFE200_ICMS70(M)          \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBC, "modBC")       \
    M(LEAF, PRedBC, "pRedBC")     \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, PICMS, "pICMS")       \
    M(LEAF, VICMS, "vICMS")       \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")

// Has the same thirteen names as ICMS70, but VBC comes before PRedBC, so copying the rows from
// there would change the accessor order.
#define NFE200_ICMS90(M)          \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBC, "modBC")       \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, PRedBC, "pRedBC")     \
    M(LEAF, PICMS, "pICMS")       \
    M(LEAF, VICMS, "vICMS")       \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")

// ------------------------------------------------------------------ partition, retained ST, Simples Nacional

#define NFE200_ICMSPart(M)        \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBC, "modBC")       \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, PRedBC, "pRedBC")     \
    M(LEAF, PICMS, "pICMS")       \
    M(LEAF, VICMS, "vICMS")       \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")   \
    M(LEAF, PBCOp, "pBCOp")       \
    M(LEAF, UFST, "UFST")

// Extends the rows of ICMS60 with a second pair: Ret is the tax withheld for the sending state,
// Dest the part for the destination state. This class is a variant of the ICMS group and is
// unrelated to the leaf VICMSST.
#define NFE200_ICMSST(M)                \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CST, "CST")                 \
    M(LEAF, VBCSTRet, "vBCSTRet")       \
    M(LEAF, VICMSSTRet, "vICMSSTRet")   \
    M(LEAF, VBCSTDest, "vBCSTDest")     \
    M(LEAF, VICMSSTDest, "vICMSSTDest")

// The ICMSSN variants carry CSOSN where the others carry CST, so code that handles all the
// variants cannot read one common code leaf. The credit is what the buyer may take, not tax on
// this document: 1000.00 at PCredSN 1.25 gives VCredICMSSN 12.50.
#define NFE200_ICMSSN101(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, PCredSN, "pCredSN")         \
    M(LEAF, VCredICMSSN, "vCredICMSSN")

// There are no amounts to read here. Codes 103, 300 and 400 use this element as well, so the code
// has to come from CSOSN and not from the element's name.
#define NFE200_ICMSSN102(M) \
    M(LEAF, Orig, "orig")   \
    M(LEAF, CSOSN, "CSOSN")

// The substitution block followed by the credit pair of ICMSSN101. The two are independent:
// VICMSST is charged on the document, VCredICMSSN is not.
#define NFE200_ICMSSN201(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, ModBCST, "modBCST")         \
    M(LEAF, PMVAST, "pMVAST")           \
    M(LEAF, PRedBCST, "pRedBCST")       \
    M(LEAF, VBCST, "vBCST")             \
    M(LEAF, PICMSST, "pICMSST")         \
    M(LEAF, VICMSST, "vICMSST")         \
    M(LEAF, PCredSN, "pCredSN")         \
    M(LEAF, VCredICMSSN, "vCredICMSSN")

// ICMSSN201 without the credit pair. Code 203 is written under this element too.
#define NFE200_ICMSSN202(M)       \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CSOSN, "CSOSN")       \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")

// The counterpart of ICMS60 with CSOSN for the code; its amounts are likewise tax withheld
// earlier.
#define NFE200_ICMSSN500(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, VBCSTRet, "vBCSTRet")       \
    M(LEAF, VICMSSTRet, "vICMSSTRet")

// The rows of ICMS90 with CSOSN in place of CST, then the credit pair. The layout makes the
// amounts optional, so each block has to be tested before use.
#define NFE200_ICMSSN900(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, ModBC, "modBC")             \
    M(LEAF, VBC, "vBC")                 \
    M(LEAF, PRedBC, "pRedBC")           \
    M(LEAF, PICMS, "pICMS")             \
    M(LEAF, VICMS, "vICMS")             \
    M(LEAF, ModBCST, "modBCST")         \
    M(LEAF, PMVAST, "pMVAST")           \
    M(LEAF, PRedBCST, "pRedBCST")       \
    M(LEAF, VBCST, "vBCST")             \
    M(LEAF, PICMSST, "pICMSST")         \
    M(LEAF, VICMSST, "vICMSST")         \
    M(LEAF, PCredSN, "pCredSN")         \
    M(LEAF, VCredICMSSN, "vCredICMSSN")

// ------------------------------------------------------------------ IPI, import tax, ISSQN

#define NFE200_IPI(M)                     \
    M(LEAF, ClEnq, "clEnq")               \
    M(LEAF, CNPJProd, "CNPJProd")         \
    M(LEAF, CSelo, "cSelo")               \
    M(LEAF, QSelo, "qSelo")               \
    M(LEAF, CEnq, "cEnq")                 \
    M(GROUP, IPITrib, "IPITrib", IPITrib) \
    M(GROUP, IPINT, "IPINT", IPINT)

// Two ways lead to VIPI, and one pair is filled: VBC 500.00 at PIPI 10 gives 50.00, and QUnid 200
// at VUnid 0.25 also gives 50.00. A reader checks which pair is present before recomputing.
#define NFE200_IPITrib(M)   \
    M(LEAF, CST, "CST")     \
    M(LEAF, VBC, "vBC")     \
    M(LEAF, PIPI, "pIPI")   \
    M(LEAF, QUnid, "qUnid") \
    M(LEAF, VUnid, "vUnid") \
    M(LEAF, VIPI, "vIPI")

// A single leaf still needs its own class, because the parent tells the taxed case from the
// untaxed one by which child is present. The last row of a table has no backslash; one added there
// would pull the next line into the macro.
#define NFE200_IPINT(M) \
    M(LEAF, CST, "CST")

// VBC is the customs base here, not the ICMS base of the same name. VIOF is a different tax and is
// not contained in VII.
#define NFE200_II(M)              \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, VDespAdu, "vDespAdu") \
    M(LEAF, VII, "vII")           \
    M(LEAF, VIOF, "vIOF")

// VAliq is a percentage although its name starts like an amount: VBC 300.00 at VAliq 5 gives
// VISSQN 15.00. CMunFG is the place where this service is taxed and can differ from the one in
// Ide.
#define NFE200_ISSQN(M)             \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, VAliq, "vAliq")         \
    M(LEAF, VISSQN, "vISSQN")       \
    M(LEAF, CMunFG, "cMunFG")       \
    M(LEAF, CListServ, "cListServ") \
    M(LEAF, CSitTrib, "cSitTrib")

// ------------------------------------------------------------------ PIS and COFINS

#define NFE200_PIS(M)                     \
    M(GROUP, PISAliq, "PISAliq", PISAliq) \
    M(GROUP, PISQtde, "PISQtde", PISQtde) \
    M(GROUP, PISNT, "PISNT", PISNT)       \
    M(GROUP, PISOutr, "PISOutr", PISOutr)

// Charged on value: VBC 1000.00 at PPIS 1.65 gives VPIS 16.50.
#define NFE200_PISAliq(M) \
    M(LEAF, CST, "CST")   \
    M(LEAF, VBC, "vBC")   \
    M(LEAF, PPIS, "pPIS") \
    M(LEAF, VPIS, "vPIS")

// Charged on quantity: QBCProd 1000 at VAliqProd 0.03 gives VPIS 30.00. There is no VBC or PPIS to
// fall back on.
#define NFE200_PISQtde(M)           \
    M(LEAF, CST, "CST")             \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VPIS, "vPIS")

// Has no VPIS, so code that sums PIS over the items has to count this variant as nothing rather
// than expect the leaf.
#define NFE200_PISNT(M) \
    M(LEAF, CST, "CST")

// Offers both the value pair (VBC, PPIS) and the quantity pair (QBCProd, VAliqProd) for the one
// result VPIS; the pair that is present tells how it was worked out.
#define NFE200_PISOutr(M)           \
    M(LEAF, CST, "CST")             \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PPIS, "pPIS")           \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VPIS, "vPIS")

// Sits beside PIS in Imposto and is not one of its variants, so an item can have both. It has the
// rows of PISOutr without CST.
#define NFE200_PISST(M)             \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PPIS, "pPIS")           \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VPIS, "vPIS")

// Splits four ways just as PIS does, but the two taxes share no class, so a change to one family
// has to be repeated in the other.
#define NFE200_COFINS(M)                           \
    M(GROUP, COFINSAliq, "COFINSAliq", COFINSAliq) \
    M(GROUP, COFINSQtde, "COFINSQtde", COFINSQtde) \
    M(GROUP, COFINSNT, "COFINSNT", COFINSNT)       \
    M(GROUP, COFINSOutr, "COFINSOutr", COFINSOutr)

// VBC 1000.00 at PCOFINS 7.60 gives VCOFINS 76.00. This VBC is a separate leaf from the one under
// PIS and has to be set on its own.
#define NFE200_COFINSAliq(M)    \
    M(LEAF, CST, "CST")         \
    M(LEAF, VBC, "vBC")         \
    M(LEAF, PCOFINS, "pCOFINS") \
    M(LEAF, VCOFINS, "vCOFINS")

// Mirrors PISQtde: the rate is an amount per unit, so VAliqProd must not be read as a percentage.
#define NFE200_COFINSQtde(M)        \
    M(LEAF, CST, "CST")             \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCOFINS, "vCOFINS")

// Mirrors PISNT: the code is all there is, and VCOFINS does not exist in this class.
#define NFE200_COFINSNT(M) \
    M(LEAF, CST, "CST")

// Mirrors PISOutr: two alternative pairs for one VCOFINS.
#define NFE200_COFINSOutr(M)        \
    M(LEAF, CST, "CST")             \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PCOFINS, "pCOFINS")     \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCOFINS, "vCOFINS")

// A sibling of COFINS under Imposto, like PISST next to PIS, and also without CST.
#define NFE200_COFINSST(M)          \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PCOFINS, "pCOFINS")     \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCOFINS, "vCOFINS")

// ------------------------------------------------------------------ totals

#define NFE200_Total(M)                      \
    M(GROUP, ICMSTot, "ICMSTot", ICMSTot)    \
    M(GROUP, ISSQNtot, "ISSQNtot", ISSQNtot) \
    M(GROUP, RetTrib, "retTrib", RetTrib)

// Despite its name this holds the totals of the whole document, ending in VNF. VProd 1000.00 less
// VDesc 50.00, plus VST 72.00, VFrete 30.00 and VIPI 50.00, gives VNF 1102.00; VSeg, VOutro and
// VII are added likewise. VICMS, VPIS and VCOFINS stay out of the sum because the price already
// contains them. VST is the total of the items' VICMSST, under another name.
#define NFE200_ICMSTot(M)       \
    M(LEAF, VBC, "vBC")         \
    M(LEAF, VICMS, "vICMS")     \
    M(LEAF, VBCST, "vBCST")     \
    M(LEAF, VST, "vST")         \
    M(LEAF, VProd, "vProd")     \
    M(LEAF, VFrete, "vFrete")   \
    M(LEAF, VSeg, "vSeg")       \
    M(LEAF, VDesc, "vDesc")     \
    M(LEAF, VII, "vII")         \
    M(LEAF, VIPI, "vIPI")       \
    M(LEAF, VPIS, "vPIS")       \
    M(LEAF, VCOFINS, "vCOFINS") \
    M(LEAF, VOutro, "vOutro")   \
    M(LEAF, VNF, "vNF")

// VISS totals the items' VISSQN, again under a different name. VPIS and VCOFINS cover the services
// and are kept apart from the leaves of the same name in ICMSTot.
#define NFE200_ISSQNtot(M)      \
    M(LEAF, VServ, "vServ")     \
    M(LEAF, VBC, "vBC")         \
    M(LEAF, VISS, "vISS")       \
    M(LEAF, VPIS, "vPIS")       \
    M(LEAF, VCOFINS, "vCOFINS")

// VBCIRRF and VBCRetPrev are bases, not withheld amounts. The sum withheld is VRetPIS, VRetCOFINS,
// VRetCSLL, VIRRF and VRetPrev; adding all seven leaves would count the bases as tax.
#define NFE200_RetTrib(M)             \
    M(LEAF, VRetPIS, "vRetPIS")       \
    M(LEAF, VRetCOFINS, "vRetCOFINS") \
    M(LEAF, VRetCSLL, "vRetCSLL")     \
    M(LEAF, VBCIRRF, "vBCIRRF")       \
    M(LEAF, VIRRF, "vIRRF")           \
    M(LEAF, VBCRetPrev, "vBCRetPrev") \
    M(LEAF, VRetPrev, "vRetPrev")

// ------------------------------------------------------------------ transport and billing

#define NFE200_Transp(M)                                \
    M(LEAF, ModFrete, "modFrete")                       \
    M(GROUP, Transporta, "transporta", Transporta)      \
    M(GROUP, RetTransp, "retTransp", RetTransp)         \
    M(GROUP, VeicTransp, "veicTransp", TVeiculo)        \
    M(LIST, Reboque, "reboque", TVeiculoList, TVeiculo) \
    M(LEAF, Vagao, "vagao")                             \
    M(LEAF, Balsa, "balsa")                             \
    M(LIST, Vol, "vol", VolList, Vol)

// The carrier's address is one line of text in XEnder, not an address group, so there is no street
// number or municipality code to read.
#define NFE200_Transporta(M)  \
    M(LEAF, CNPJ, "CNPJ")     \
    M(LEAF, CPF, "CPF")       \
    M(LEAF, XNome, "xNome")   \
    M(LEAF, IE, "IE")         \
    M(LEAF, XEnder, "xEnder") \
    M(LEAF, XMun, "xMun")     \
    M(LEAF, UF, "UF")

// Tax withheld on the freight service: VBCRet 800.00 at PICMSRet 12 gives VICMSRet 96.00. CFOP and
// CMunFG describe that service, not the goods.
#define NFE200_RetTransp(M)       \
    M(LEAF, VServ, "vServ")       \
    M(LEAF, VBCRet, "vBCRet")     \
    M(LEAF, PICMSRet, "pICMSRet") \
    M(LEAF, VICMSRet, "vICMSRet") \
    M(LEAF, CFOP, "CFOP")         \
    M(LEAF, CMunFG, "cMunFG")

// Serves both the single VeicTransp and the items of Reboque, so a row added here shows up on the
// towing vehicle and on each trailer.
#define NFE200_TVeiculo(M)  \
    M(LEAF, Placa, "placa") \
    M(LEAF, UF, "UF")       \
    M(LEAF, RNTC, "RNTC")

// A list inside a list: each Vol in Transp has its own Lacres. QVol is the number of packages,
// while NVol is the numbering marked on them, so NVol is not a count.
#define NFE200_Vol(M)                             \
    M(LEAF, QVol, "qVol")                         \
    M(LEAF, Esp, "esp")                           \
    M(LEAF, Marca, "marca")                       \
    M(LEAF, NVol, "nVol")                         \
    M(LEAF, PesoL, "pesoL")                       \
    M(LEAF, PesoB, "pesoB")                       \
    M(LIST, Lacres, "lacres", LacresList, Lacres)

// The name is plural, but one node holds one seal; a package with three seals has three Lacres
// items in its LacresList.
#define NFE200_Lacres(M)      \
    M(LEAF, NLacre, "nLacre")

// A list binding takes two entries, as Vol shows: a LIST row in NFE200_CLASSES and a LIST row in
// the parent. Dup has neither, so its accessor deals with one node and not with a collection.
#define NFE200_Cobr(M)        \
    M(GROUP, Fat, "fat", Fat) \
    M(GROUP, Dup, "dup", Dup)

// VOrig less VDesc gives VLiq: 1000.00 less 50.00 is 950.00. This VDesc is the discount on the
// bill, not the one in ICMSTot.
#define NFE200_Fat(M)       \
    M(LEAF, NFat, "nFat")   \
    M(LEAF, VOrig, "vOrig") \
    M(LEAF, VDesc, "vDesc") \
    M(LEAF, VLiq, "vLiq")

// DVenc and VDup belong to one instalment, so VDup matches the bill's VLiq just when the bill is
// paid in a single instalment.
#define NFE200_Dup(M)       \
    M(LEAF, NDup, "nDup")   \
    M(LEAF, DVenc, "dVenc") \
    M(LEAF, VDup, "vDup")

// ------------------------------------------------------------------ additional information and others

#define NFE200_InfAdic(M)                             \
    M(LEAF, InfAdFisco, "infAdFisco")                 \
    M(LEAF, InfCpl, "infCpl")                         \
    M(GROUP, ObsCont, "obsCont", ObsCont)             \
    M(GROUP, ObsFisco, "obsFisco", ObsFisco)          \
    M(LIST, ProcRef, "procRef", ProcRefList, ProcRef)

// A name and value pair split over two kinds of node: the field name is the attribute xCampo and
// its content the child element xTexto, hence ATTR and LEAF.
#define NFE200_ObsCont(M)     \
    M(ATTR, XCampo, "xCampo") \
    M(LEAF, XTexto, "xTexto")

// Same shape as ObsCont but a distinct class: that one carries the taxpayer's notes, this one
// those of the tax authority.
#define NFE200_ObsFisco(M)    \
    M(ATTR, XCampo, "xCampo") \
    M(LEAF, XTexto, "xTexto")

// IndProc tells which body the process in NProc belongs to, so the number has to be read together
// with it.
#define NFE200_ProcRef(M)       \
    M(LEAF, NProc, "nProc")     \
    M(LEAF, IndProc, "indProc")

#define NFE200_Exporta(M)               \
    M(LEAF, UFEmbarq, "UFEmbarq")       \
    M(LEAF, XLocEmbarq, "xLocEmbarq")

// This XPed is the order for the whole document; Prod has its own XPed for a single item, and the
// two can differ.
#define NFE200_Compra(M)    \
    M(LEAF, XNEmp, "xNEmp") \
    M(LEAF, XPed, "xPed")   \
    M(LEAF, XCont, "xCont")

// Two sums run through these rows: QTotMes 300 plus QTotAnt 200 gives QTotGer 500, and VFor
// 1000.00 less VTotDed 100.00 gives VLiqFor 900.00. They are plain leaves, so changing a ForDia or
// Deduc entry leaves the totals as they were.
#define NFE200_Cana(M)                            \
    M(LEAF, Safra, "safra")                       \
    M(LEAF, Ref, "ref")                           \
    M(LIST, ForDia, "forDia", ForDiaList, ForDia) \
    M(LEAF, QTotMes, "qTotMes")                   \
    M(LEAF, QTotAnt, "qTotAnt")                   \
    M(LEAF, QTotGer, "qTotGer")                   \
    M(GROUP, Deduc, "deduc", Deduc)               \
    M(LEAF, VFor, "vFor")                         \
    M(LEAF, VTotDed, "vTotDed")                   \
    M(LEAF, VLiqFor, "vLiqFor")

// The day is an attribute, so the position in the list says nothing about the date: with
// deliveries on days 2 and 5, the first two entries carry Dia 2 and Dia 5.
#define NFE200_ForDia(M)  \
    M(ATTR, Dia, "dia")   \
    M(LEAF, Qtde, "qtde")

// VDed is the amount of one deduction. As Cana binds a single Deduc, VDed can be less than
// VTotDed.
#define NFE200_Deduc(M)   \
    M(LEAF, XDed, "xDed") \
    M(LEAF, VDed, "vDed")

// ------------------------------------------------------------------ authorization protocol

#define NFE200_TProtNFe(M)                                                               \
    M(ATTR, Versao, "versao")                                                            \
    M(GROUP, InfProt, "infProt", InfProt)                                                \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

// ChNFe repeats the access key found in the Id of InfNFe, there with the prefix "NFe", so
// comparing the two shows whether protocol and document belong together. DigVal likewise repeats
// the digest from the document's signature. A protocol being present does not mean the document
// was authorized: CStat holds the outcome and XMotivo its text.
#define NFE200_InfProt(M)         \
    M(ATTR, Id, "Id")             \
    M(LEAF, TpAmb, "tpAmb")       \
    M(LEAF, VerAplic, "verAplic") \
    M(LEAF, ChNFe, "chNFe")       \
    M(LEAF, DhRecbto, "dhRecbto") \
    M(LEAF, NProt, "nProt")       \
    M(LEAF, DigVal, "digVal")     \
    M(LEAF, CStat, "cStat")       \
    M(LEAF, XMotivo, "xMotivo")

// ------------------------------------------------------------------ XML signature

// The XML-DSig transforms with this layout's item reads, named after the item (Get_Transform,
// Get_XPath); the other signature types come from XmlDsigTable.h.
#define NFE200_TransformsType(M)                    \
    M(ITEMS, Transform, "Transform", TransformType)

// A TEXTITEMS row names no class because its items are plain text, whereas the ITEMS row of the
// transforms names TransformType. Both tables are handed by name to XMLDSIG_CLASSES at the end of
// NFE200_CLASSES, so renaming one means changing that call as well.
#define NFE200_TransformType(M)     \
    M(ATTR, Algorithm, "Algorithm") \
    M(TEXTITEMS, XPath, "XPath")
