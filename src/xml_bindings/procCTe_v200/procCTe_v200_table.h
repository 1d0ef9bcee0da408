#pragma once
// The layout table of the processed CT-e, layout 2.00 (root "cteProc"): every complex type of the
// layout with its members in schema order, attributes first. Expanded by src/xml_bindings/frame
// (BindingFrame.h tells how). "Signature" under "CTe" and "protCTe" is bound in the XML-DSig
// namespace, where signed documents carry it; everything below it follows its parent. Choices and
// cardinalities of the schema are not enforced: every alternative is a member of its own, and
// ObsCont, ObsFisco and autXML are single members (the first occurrence).
// Layouts 1.04 to 4.00 share the root name and namespace, so this root also tells the layout of
// any CT-e by its "versao"; later layouts read through it wherever they kept a name and parent.

#include "src/xml_bindings/frame/XmlDsigTable.h"

#define CTE200_CLASSES(NODE, COLLECTION, LIST, TEXTLIST)        \
    /* document root */                                         \
    NODE(CteProc, CTE200_CteProc)                               \
    NODE(TCTe, CTE200_TCTe)                                     \
    NODE(InfCte, CTE200_InfCte)                                 \
    /* identification and complements */                        \
    NODE(Ide, CTE200_Ide)                                       \
    NODE(Toma03, CTE200_Toma03)                                 \
    NODE(Toma4, CTE200_Toma4)                                   \
    NODE(TEndereco, CTE200_TEndereco)                           \
    NODE(Compl, CTE200_Compl)                                   \
    NODE(Fluxo, CTE200_Fluxo)                                   \
    NODE(Pass, CTE200_Pass)                                     \
    LIST(PassList, Pass)                                        \
    NODE(Entrega, CTE200_Entrega)                               \
    NODE(SemData, CTE200_SemData)                               \
    NODE(ComData, CTE200_ComData)                               \
    NODE(NoPeriodo, CTE200_NoPeriodo)                           \
    NODE(SemHora, CTE200_SemHora)                               \
    NODE(ComHora, CTE200_ComHora)                               \
    NODE(NoInter, CTE200_NoInter)                               \
    NODE(ObsCont, CTE200_ObsCont)                               \
    NODE(ObsFisco, CTE200_ObsFisco)                             \
    /* parties */                                               \
    NODE(Emit, CTE200_Emit)                                     \
    NODE(TEndeEmi, CTE200_TEndeEmi)                             \
    NODE(Rem, CTE200_Rem)                                       \
    NODE(TEndReEnt, CTE200_TEndReEnt)                           \
    NODE(Exped, CTE200_Exped)                                   \
    NODE(Receb, CTE200_Receb)                                   \
    NODE(Dest, CTE200_Dest)                                     \
    /* service values and taxes */                              \
    NODE(VPrest, CTE200_VPrest)                                 \
    NODE(Comp, CTE200_Comp)                                     \
    LIST(CompList, Comp)                                        \
    NODE(Imp, CTE200_Imp)                                       \
    NODE(TImp, CTE200_TImp)                                     \
    NODE(ICMS00, CTE200_ICMS00)                                 \
    NODE(ICMS20, CTE200_ICMS20)                                 \
    NODE(ICMS45, CTE200_ICMS45)                                 \
    NODE(ICMS60, CTE200_ICMS60)                                 \
    NODE(ICMS90, CTE200_ICMS90)                                 \
    NODE(ICMSOutraUF, CTE200_ICMSOutraUF)                       \
    NODE(ICMSSN, CTE200_ICMSSN)                                 \
    /* normal CT-e: cargo and documents */                      \
    NODE(InfCTeNorm, CTE200_InfCTeNorm)                         \
    NODE(InfCarga, CTE200_InfCarga)                             \
    NODE(InfQ, CTE200_InfQ)                                     \
    LIST(InfQList, InfQ)                                        \
    NODE(InfDoc, CTE200_InfDoc)                                 \
    NODE(InfNF, CTE200_InfNF)                                   \
    LIST(InfNFList, InfNF)                                      \
    NODE(TUnidadeTransp, CTE200_TUnidadeTransp)                 \
    LIST(TUnidadeTranspList, TUnidadeTransp)                    \
    NODE(LacUnidTransp, CTE200_LacUnidTransp)                   \
    LIST(LacUnidTranspList, LacUnidTransp)                      \
    NODE(TUnidCarga, CTE200_TUnidCarga)                         \
    LIST(TUnidCargaList, TUnidCarga)                            \
    NODE(LacUnidCarga, CTE200_LacUnidCarga)                     \
    LIST(LacUnidCargaList, LacUnidCarga)                        \
    NODE(InfNFe, CTE200_InfNFe)                                 \
    LIST(InfNFeList, InfNFe)                                    \
    NODE(InfOutros, CTE200_InfOutros)                           \
    LIST(InfOutrosList, InfOutros)                              \
    COLLECTION(DocAnt, CTE200_DocAnt)                           \
    NODE(EmiDocAnt, CTE200_EmiDocAnt)                           \
    NODE(IdDocAnt, CTE200_IdDocAnt)                             \
    LIST(IdDocAntList, IdDocAnt)                                \
    NODE(IdDocAntPap, CTE200_IdDocAntPap)                       \
    LIST(IdDocAntPapList, IdDocAntPap)                          \
    NODE(IdDocAntEle, CTE200_IdDocAntEle)                       \
    LIST(IdDocAntEleList, IdDocAntEle)                          \
    NODE(Seg, CTE200_Seg)                                       \
    LIST(SegList, Seg)                                          \
    NODE(InfModal, CTE200_InfModal)                             \
    NODE(Peri, CTE200_Peri)                                     \
    LIST(PeriList, Peri)                                        \
    NODE(VeicNovos, CTE200_VeicNovos)                           \
    LIST(VeicNovosList, VeicNovos)                              \
    /* billing and substitution */                              \
    NODE(Cobr, CTE200_Cobr)                                     \
    NODE(Fat, CTE200_Fat)                                       \
    NODE(Dup, CTE200_Dup)                                       \
    LIST(DupList, Dup)                                          \
    NODE(InfCteSub, CTE200_InfCteSub)                           \
    NODE(TomaICMS, CTE200_TomaICMS)                             \
    NODE(RefNF, CTE200_RefNF)                                   \
    NODE(TomaNaoICMS, CTE200_TomaNaoICMS)                       \
    /* complement, annulment and authorized downloaders */      \
    NODE(InfCteComp, CTE200_InfCteComp)                         \
    NODE(InfCteAnu, CTE200_InfCteAnu)                           \
    NODE(AutXML, CTE200_AutXML)                                 \
    /* XML signature */                                         \
    XMLDSIG_CLASSES(NODE, COLLECTION, XMLDSIG_TransformsType,   \
                    XMLDSIG_TransformType)                      \
    /* authorization protocol */                                \
    NODE(TProtCTe, CTE200_TProtCTe)                             \
    NODE(InfProt, CTE200_InfProt)

#define CTE200_CteProc(M)                  \
    M(ATTR, Versao, "versao")              \
    M(GROUP, CTe, "CTe", TCTe)             \
    M(GROUP, ProtCTe, "protCTe", TProtCTe)

#define CTE200_TCTe(M)                                                                   \
    M(GROUP, InfCte, "infCte", InfCte)                                                   \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

#define CTE200_InfCte(M)                           \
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
    M(GROUP, InfCteAnu, "infCteAnu", InfCteAnu)    \
    M(GROUP, AutXML, "autXML", AutXML)

#define CTE200_Ide(M)                  \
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

#define CTE200_Toma03(M)  \
    M(LEAF, Toma, "toma")

#define CTE200_Toma4(M)                         \
    M(LEAF, Toma, "toma")                       \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, IE, "IE")                           \
    M(LEAF, XNome, "xNome")                     \
    M(LEAF, XFant, "xFant")                     \
    M(LEAF, Fone, "fone")                       \
    M(GROUP, EnderToma, "enderToma", TEndereco) \
    M(LEAF, Email, "email")

#define CTE200_TEndereco(M)     \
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

#define CTE200_Compl(M)                      \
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

#define CTE200_Fluxo(M)                   \
    M(LEAF, XOrig, "xOrig")               \
    M(LIST, Pass, "pass", PassList, Pass) \
    M(LEAF, XDest, "xDest")               \
    M(LEAF, XRota, "xRota")

#define CTE200_Pass(M)      \
    M(LEAF, XPass, "xPass")

#define CTE200_Entrega(M)                       \
    M(GROUP, SemData, "semData", SemData)       \
    M(GROUP, ComData, "comData", ComData)       \
    M(GROUP, NoPeriodo, "noPeriodo", NoPeriodo) \
    M(GROUP, SemHora, "semHora", SemHora)       \
    M(GROUP, ComHora, "comHora", ComHora)       \
    M(GROUP, NoInter, "noInter", NoInter)

#define CTE200_SemData(M)   \
    M(LEAF, TpPer, "tpPer")

#define CTE200_ComData(M)   \
    M(LEAF, TpPer, "tpPer") \
    M(LEAF, DProg, "dProg")

#define CTE200_NoPeriodo(M) \
    M(LEAF, TpPer, "tpPer") \
    M(LEAF, DIni, "dIni")   \
    M(LEAF, DFim, "dFim")

#define CTE200_SemHora(M)   \
    M(LEAF, TpHor, "tpHor")

#define CTE200_ComHora(M)   \
    M(LEAF, TpHor, "tpHor") \
    M(LEAF, HProg, "hProg")

#define CTE200_NoInter(M)   \
    M(LEAF, TpHor, "tpHor") \
    M(LEAF, HIni, "hIni")   \
    M(LEAF, HFim, "hFim")

#define CTE200_ObsCont(M)     \
    M(ATTR, XCampo, "xCampo") \
    M(LEAF, XTexto, "xTexto")

#define CTE200_ObsFisco(M)    \
    M(ATTR, XCampo, "xCampo") \
    M(LEAF, XTexto, "xTexto")

#define CTE200_Emit(M)                         \
    M(LEAF, CNPJ, "CNPJ")                      \
    M(LEAF, IE, "IE")                          \
    M(LEAF, XNome, "xNome")                    \
    M(LEAF, XFant, "xFant")                    \
    M(GROUP, EnderEmit, "enderEmit", TEndeEmi)

#define CTE200_TEndeEmi(M)      \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, CEP, "CEP")         \
    M(LEAF, UF, "UF")           \
    M(LEAF, Fone, "fone")

#define CTE200_Rem(M)                           \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, IE, "IE")                           \
    M(LEAF, XNome, "xNome")                     \
    M(LEAF, XFant, "xFant")                     \
    M(LEAF, Fone, "fone")                       \
    M(GROUP, EnderReme, "enderReme", TEndereco) \
    M(LEAF, Email, "email")                     \
    M(GROUP, LocColeta, "locColeta", TEndReEnt)

#define CTE200_TEndReEnt(M)     \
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

#define CTE200_Exped(M)                           \
    M(LEAF, CNPJ, "CNPJ")                         \
    M(LEAF, CPF, "CPF")                           \
    M(LEAF, IE, "IE")                             \
    M(LEAF, XNome, "xNome")                       \
    M(LEAF, Fone, "fone")                         \
    M(GROUP, EnderExped, "enderExped", TEndereco) \
    M(LEAF, Email, "email")

#define CTE200_Receb(M)                           \
    M(LEAF, CNPJ, "CNPJ")                         \
    M(LEAF, CPF, "CPF")                           \
    M(LEAF, IE, "IE")                             \
    M(LEAF, XNome, "xNome")                       \
    M(LEAF, Fone, "fone")                         \
    M(GROUP, EnderReceb, "enderReceb", TEndereco) \
    M(LEAF, Email, "email")

#define CTE200_Dest(M)                          \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, IE, "IE")                           \
    M(LEAF, XNome, "xNome")                     \
    M(LEAF, Fone, "fone")                       \
    M(LEAF, ISUF, "ISUF")                       \
    M(GROUP, EnderDest, "enderDest", TEndereco) \
    M(LEAF, Email, "email")                     \
    M(GROUP, LocEnt, "locEnt", TEndReEnt)

#define CTE200_VPrest(M)                  \
    M(LEAF, VTPrest, "vTPrest")           \
    M(LEAF, VRec, "vRec")                 \
    M(LIST, Comp, "Comp", CompList, Comp)

#define CTE200_Comp(M)      \
    M(LEAF, XNome, "xNome") \
    M(LEAF, VComp, "vComp")

#define CTE200_Imp(M)                 \
    M(GROUP, ICMS, "ICMS", TImp)      \
    M(LEAF, VTotTrib, "vTotTrib")     \
    M(LEAF, InfAdFisco, "infAdFisco")

#define CTE200_TImp(M)                                \
    M(GROUP, ICMS00, "ICMS00", ICMS00)                \
    M(GROUP, ICMS20, "ICMS20", ICMS20)                \
    M(GROUP, ICMS45, "ICMS45", ICMS45)                \
    M(GROUP, ICMS60, "ICMS60", ICMS60)                \
    M(GROUP, ICMS90, "ICMS90", ICMS90)                \
    M(GROUP, ICMSOutraUF, "ICMSOutraUF", ICMSOutraUF) \
    M(GROUP, ICMSSN, "ICMSSN", ICMSSN)

#define CTE200_ICMS00(M)    \
    M(LEAF, CST, "CST")     \
    M(LEAF, VBC, "vBC")     \
    M(LEAF, PICMS, "pICMS") \
    M(LEAF, VICMS, "vICMS")

#define CTE200_ICMS20(M)      \
    M(LEAF, CST, "CST")       \
    M(LEAF, PRedBC, "pRedBC") \
    M(LEAF, VBC, "vBC")       \
    M(LEAF, PICMS, "pICMS")   \
    M(LEAF, VICMS, "vICMS")

#define CTE200_ICMS45(M) \
    M(LEAF, CST, "CST")

#define CTE200_ICMS60(M)              \
    M(LEAF, CST, "CST")               \
    M(LEAF, VBCSTRet, "vBCSTRet")     \
    M(LEAF, VICMSSTRet, "vICMSSTRet") \
    M(LEAF, PICMSSTRet, "pICMSSTRet") \
    M(LEAF, VCred, "vCred")

#define CTE200_ICMS90(M)      \
    M(LEAF, CST, "CST")       \
    M(LEAF, PRedBC, "pRedBC") \
    M(LEAF, VBC, "vBC")       \
    M(LEAF, PICMS, "pICMS")   \
    M(LEAF, VICMS, "vICMS")   \
    M(LEAF, VCred, "vCred")

#define CTE200_ICMSOutraUF(M)               \
    M(LEAF, CST, "CST")                     \
    M(LEAF, PRedBCOutraUF, "pRedBCOutraUF") \
    M(LEAF, VBCOutraUF, "vBCOutraUF")       \
    M(LEAF, PICMSOutraUF, "pICMSOutraUF")   \
    M(LEAF, VICMSOutraUF, "vICMSOutraUF")

#define CTE200_ICMSSN(M)    \
    M(LEAF, IndSN, "indSN")

#define CTE200_InfCTeNorm(M)                                  \
    M(GROUP, InfCarga, "infCarga", InfCarga)                  \
    M(GROUP, InfDoc, "infDoc", InfDoc)                        \
    M(GROUP, DocAnt, "docAnt", DocAnt)                        \
    M(LIST, Seg, "seg", SegList, Seg)                         \
    M(GROUP, InfModal, "infModal", InfModal)                  \
    M(LIST, Peri, "peri", PeriList, Peri)                     \
    M(LIST, VeicNovos, "veicNovos", VeicNovosList, VeicNovos) \
    M(GROUP, Cobr, "cobr", Cobr)                              \
    M(GROUP, InfCteSub, "infCteSub", InfCteSub)

#define CTE200_InfCarga(M)                \
    M(LEAF, VCarga, "vCarga")             \
    M(LEAF, ProPred, "proPred")           \
    M(LEAF, XOutCat, "xOutCat")           \
    M(LIST, InfQ, "infQ", InfQList, InfQ)

#define CTE200_InfQ(M)        \
    M(LEAF, CUnid, "cUnid")   \
    M(LEAF, TpMed, "tpMed")   \
    M(LEAF, QCarga, "qCarga")

#define CTE200_InfDoc(M)                                      \
    M(LIST, InfNF, "infNF", InfNFList, InfNF)                 \
    M(LIST, InfNFe, "infNFe", InfNFeList, InfNFe)             \
    M(LIST, InfOutros, "infOutros", InfOutrosList, InfOutros)

#define CTE200_InfNF(M)                                                         \
    M(LEAF, NRoma, "nRoma")                                                     \
    M(LEAF, NPed, "nPed")                                                       \
    M(LEAF, Mod, "mod")                                                         \
    M(LEAF, Serie, "serie")                                                     \
    M(LEAF, NDoc, "nDoc")                                                       \
    M(LEAF, DEmi, "dEmi")                                                       \
    M(LEAF, VBC, "vBC")                                                         \
    M(LEAF, VICMS, "vICMS")                                                     \
    M(LEAF, VBCST, "vBCST")                                                     \
    M(LEAF, VST, "vST")                                                         \
    M(LEAF, VProd, "vProd")                                                     \
    M(LEAF, VNF, "vNF")                                                         \
    M(LEAF, NCFOP, "nCFOP")                                                     \
    M(LEAF, NPeso, "nPeso")                                                     \
    M(LEAF, PIN, "PIN")                                                         \
    M(LEAF, DPrev, "dPrev")                                                     \
    M(LIST, InfUnidTransp, "infUnidTransp", TUnidadeTranspList, TUnidadeTransp) \
    M(LIST, InfUnidCarga, "infUnidCarga", TUnidCargaList, TUnidCarga)

#define CTE200_TUnidadeTransp(M)                                              \
    M(LEAF, TpUnidTransp, "tpUnidTransp")                                     \
    M(LEAF, IdUnidTransp, "idUnidTransp")                                     \
    M(LIST, LacUnidTransp, "lacUnidTransp", LacUnidTranspList, LacUnidTransp) \
    M(LIST, InfUnidCarga, "infUnidCarga", TUnidCargaList, TUnidCarga)         \
    M(LEAF, QtdRat, "qtdRat")

#define CTE200_LacUnidTransp(M) \
    M(LEAF, NLacre, "nLacre")

#define CTE200_TUnidCarga(M)                                              \
    M(LEAF, TpUnidCarga, "tpUnidCarga")                                   \
    M(LEAF, IdUnidCarga, "idUnidCarga")                                   \
    M(LIST, LacUnidCarga, "lacUnidCarga", LacUnidCargaList, LacUnidCarga) \
    M(LEAF, QtdRat, "qtdRat")

#define CTE200_LacUnidCarga(M) \
    M(LEAF, NLacre, "nLacre")

#define CTE200_InfNFe(M)                                                        \
    M(LEAF, Chave, "chave")                                                     \
    M(LEAF, PIN, "PIN")                                                         \
    M(LEAF, DPrev, "dPrev")                                                     \
    M(LIST, InfUnidTransp, "infUnidTransp", TUnidadeTranspList, TUnidadeTransp) \
    M(LIST, InfUnidCarga, "infUnidCarga", TUnidCargaList, TUnidCarga)

#define CTE200_InfOutros(M)                                                     \
    M(LEAF, TpDoc, "tpDoc")                                                     \
    M(LEAF, DescOutros, "descOutros")                                           \
    M(LEAF, NDoc, "nDoc")                                                       \
    M(LEAF, DEmi, "dEmi")                                                       \
    M(LEAF, VDocFisc, "vDocFisc")                                               \
    M(LEAF, DPrev, "dPrev")                                                     \
    M(LIST, InfUnidTransp, "infUnidTransp", TUnidadeTranspList, TUnidadeTransp) \
    M(LIST, InfUnidCarga, "infUnidCarga", TUnidCargaList, TUnidCarga)

#define CTE200_DocAnt(M)                   \
    M(ITEMS, Item, "emiDocAnt", EmiDocAnt)

#define CTE200_EmiDocAnt(M)                               \
    M(LEAF, CNPJ, "CNPJ")                                 \
    M(LEAF, CPF, "CPF")                                   \
    M(LEAF, IE, "IE")                                     \
    M(LEAF, UF, "UF")                                     \
    M(LEAF, XNome, "xNome")                               \
    M(LIST, IdDocAnt, "idDocAnt", IdDocAntList, IdDocAnt)

#define CTE200_IdDocAnt(M)                                            \
    M(LIST, IdDocAntPap, "idDocAntPap", IdDocAntPapList, IdDocAntPap) \
    M(LIST, IdDocAntEle, "idDocAntEle", IdDocAntEleList, IdDocAntEle)

#define CTE200_IdDocAntPap(M) \
    M(LEAF, TpDoc, "tpDoc")   \
    M(LEAF, Serie, "serie")   \
    M(LEAF, Subser, "subser") \
    M(LEAF, NDoc, "nDoc")     \
    M(LEAF, DEmi, "dEmi")

#define CTE200_IdDocAntEle(M) \
    M(LEAF, Chave, "chave")

#define CTE200_Seg(M)           \
    M(LEAF, RespSeg, "respSeg") \
    M(LEAF, XSeg, "xSeg")       \
    M(LEAF, NApol, "nApol")     \
    M(LEAF, NAver, "nAver")     \
    M(LEAF, VCarga, "vCarga")

#define CTE200_InfModal(M)              \
    M(ATTR, VersaoModal, "versaoModal")

#define CTE200_Peri(M)                  \
    M(LEAF, NONU, "nONU")               \
    M(LEAF, XNomeAE, "xNomeAE")         \
    M(LEAF, XClaRisco, "xClaRisco")     \
    M(LEAF, GrEmb, "grEmb")             \
    M(LEAF, QTotProd, "qTotProd")       \
    M(LEAF, QVolTipo, "qVolTipo")       \
    M(LEAF, PontoFulgor, "pontoFulgor")

#define CTE200_VeicNovos(M)   \
    M(LEAF, Chassi, "chassi") \
    M(LEAF, CCor, "cCor")     \
    M(LEAF, XCor, "xCor")     \
    M(LEAF, CMod, "cMod")     \
    M(LEAF, VUnit, "vUnit")   \
    M(LEAF, VFrete, "vFrete")

#define CTE200_Cobr(M)                \
    M(GROUP, Fat, "fat", Fat)         \
    M(LIST, Dup, "dup", DupList, Dup)

#define CTE200_Fat(M)       \
    M(LEAF, NFat, "nFat")   \
    M(LEAF, VOrig, "vOrig") \
    M(LEAF, VDesc, "vDesc") \
    M(LEAF, VLiq, "vLiq")

#define CTE200_Dup(M)       \
    M(LEAF, NDup, "nDup")   \
    M(LEAF, DVenc, "dVenc") \
    M(LEAF, VDup, "vDup")

#define CTE200_InfCteSub(M)                           \
    M(LEAF, ChCte, "chCte")                           \
    M(GROUP, TomaICMS, "tomaICMS", TomaICMS)          \
    M(GROUP, TomaNaoICMS, "tomaNaoICMS", TomaNaoICMS)

#define CTE200_TomaICMS(M)          \
    M(LEAF, RefNFe, "refNFe")       \
    M(GROUP, RefNF, "refNF", RefNF) \
    M(LEAF, RefCte, "refCte")

#define CTE200_RefNF(M)           \
    M(LEAF, CNPJ, "CNPJ")         \
    M(LEAF, CPF, "CPF")           \
    M(LEAF, Mod, "mod")           \
    M(LEAF, Serie, "serie")       \
    M(LEAF, Subserie, "subserie") \
    M(LEAF, Nro, "nro")           \
    M(LEAF, Valor, "valor")       \
    M(LEAF, DEmi, "dEmi")

#define CTE200_TomaNaoICMS(M)       \
    M(LEAF, RefCteAnu, "refCteAnu")

#define CTE200_InfCteComp(M) \
    M(LEAF, Chave, "chave")

#define CTE200_InfCteAnu(M) \
    M(LEAF, ChCte, "chCte") \
    M(LEAF, DEmi, "dEmi")

#define CTE200_AutXML(M)  \
    M(LEAF, CNPJ, "CNPJ") \
    M(LEAF, CPF, "CPF")

#define CTE200_TProtCTe(M)                                                               \
    M(ATTR, Versao, "versao")                                                            \
    M(GROUP, InfProt, "infProt", InfProt)                                                \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

#define CTE200_InfProt(M)         \
    M(ATTR, Id, "Id")             \
    M(LEAF, TpAmb, "tpAmb")       \
    M(LEAF, VerAplic, "verAplic") \
    M(LEAF, ChCTe, "chCTe")       \
    M(LEAF, DhRecbto, "dhRecbto") \
    M(LEAF, NProt, "nProt")       \
    M(LEAF, DigVal, "digVal")     \
    M(LEAF, CStat, "cStat")       \
    M(LEAF, XMotivo, "xMotivo")
