# Independent writer of the expected remittance files and of sample return files, from the
# published layouts (positions and widths), to check the C++ writers and readers.
from datetime import date, datetime
from decimal import Decimal, ROUND_HALF_UP
import os
OUT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data')
os.makedirs(OUT,exist_ok=True)
FOLD={}
for chars,b in [('ÀÁÂÃÄ','A'),('Ç','C'),('ÈÉÊË','E'),('ÌÍÎÏ','I'),('Ñ','N'),('ÒÓÔÕÖ','O'),('ÙÚÛÜ','U')]:
    for ch in chars: FOLD[ch]=b
MARKS=set("`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>")
def fc(s,w,left,fill):
    s=str(s).upper().strip()
    o=''
    for ch in s:
        if ch==' ' or ch.isascii() and (ch.isalnum()) or ch in MARKS: o+=ch
        elif ch in FOLD: o+=FOLD[ch]
        else: o+=' '
    return (o[:w]+fill*w)[:w] if left else (fill*w+o)[-w:]
N=lambda s,w: fc(s,w,False,'0')
A=lambda s,w: fc(s,w,True,' ')
B=lambda s,w: fc(s,w,False,' ')
Z=lambda s,w: fc(s,w,True,'0')
def cents(v,w):
    c=Decimal(str(v)).quantize(Decimal('0.01'),rounding=ROUND_HALF_UP)
    s=str(int(c*100)); assert len(s)<=w; return s.rjust(w,'0')
ddmmyy=lambda d: d.strftime('%d%m%y')
ddmmyyyy=lambda d: d.strftime('%d%m%Y')
def rec(parts,n):
    s=''.join(parts); assert len(s)==n,(len(s),n); return s
def save(name,lines):
    open(os.path.join(OUT,name),'wb').write(''.join(l+'\r\n' for l in lines).encode('cp1252'))

ced=dict(insc='02',cnpj='12345678000195',nome='Velmorra Suprimentos Ltda',ag='1234',conta='12345',dconta='6')
sacA=dict(insc='01',doc='12345678909',nome='João da Silva Cavalcânti Açougue e Frigorífico',rua='Rua das Acácias',num='100',comp='Sala 2',bairro='Jardim São Paulo',cep='01310100',cidade='São Paulo',uf='SP')
sacB=dict(insc='02',doc='11222333000181',nome='Frigorífico Boi Gordo',rua='Av. Brasil',num='5000',comp='',bairro='Centro',cep='20040',cidade='Rio de Janeiro',uf='RJ')
tA=dict(seu='NF-000123/1',nn='12345678',cart='109',mov='01',doc='000123',venc=date(2025,3,10),valor=1234.56,esp='01',aceite='N',
        emis=date(2025,2,10),juros=0.41,ddesc=date(2025,3,5),desc=10.0,iof=0,abat=0,sac=sacA)
tB=dict(seu='B',nn='87654321',cart='109',mov='02',doc='000124',venc=date(2025,4,10),valor=1.005,esp='02',aceite='A',
        emis=date(2025,2,10),juros=0,ddesc=None,desc=0,iof=0.5,abat=2.25,sac=sacB)
arq=date(2025,3,11)

def itau():
    L=[rec(['01REMESSA01',A('COBRANCA',15),N(ced['ag'],4),'00',N(ced['conta'],5),A(ced['dconta'],1),' '*8,A(ced['nome'],30),'341',A('Banco Itaú S.A.',15),ddmmyy(arq),' '*294,'000001'],400)]
    for i,t in enumerate([tA,tB]):
        s=t['sac']
        L.append(rec(['1',ced['insc'],N(ced['cnpj'],14),N(ced['ag'],4),'00',N(ced['conta'],5),A(ced['dconta'],1),' '*8,A(t['seu'],25),N(t['nn'],8),'0'*13,N(t['cart'],3),' '*21,
          'I',t['mov'],A(t['doc'],10),ddmmyy(t['venc']),cents(t['valor'],13),'341','00000',t['esp'],t['aceite'],ddmmyy(t['emis']),' '*4,cents(t['juros'],13),
          ddmmyy(t['ddesc']) if t['ddesc'] else '000000',cents(t['desc'],13),cents(t['iof'],13),cents(t['abat'],13),s['insc'],N(s['doc'],14),A(s['nome'],30),' '*10,
          A(s['rua']+' '+s['num']+' '+s['comp'],40),A(s['bairro'],12),Z(s['cep'],8),A(s['cidade'],15),B(s['uf'],2),' '*43,N(str(i+2),6)],400))
    L.append(rec(['9',' '*393,N('4',6)],400))
    save('itau_remessa.rem',L)

def m11(s,base=9):
    tot=0;w=2
    for ch in reversed(s):
        tot+=int(ch)*w; w=2 if w>=base else w+1
    d=11-tot%11; return '0' if d>9 else str(d)

ced104=dict(ced,ag='0123',dag='4',conta='000000012345',dconta='7',codced='654321',nome='Velmorra Suprimentos Ltda')
def conta104():
    return N(ced104['ag'],5)+N(ced104['dag'],1)+N(ced104['conta'],12)+N(ced104['dconta'],1)+m11(N(ced104['ag'],5)+N(ced104['conta'],12))
t104A=dict(tA,mov='01',emissao='22',espP='02',juros=0.41,djuros=date(2025,3,11),desc=10.0,ddesc=date(2025,3,5),prot=date(2025,3,15),baixa=None)
t104B=dict(tB,mov='02',emissao='11',espP='12',juros=0,djuros=None,desc=0,ddesc=None,prot=None,baixa=date(2025,5,10))
def caixa240():
    nt=2
    dt=datetime(2025,3,11,14,30,5)
    L=[rec(['104','0000','0',' '*9,'2',N(ced104['cnpj'],14),N(ced104['codced'],16),' '*4,conta104(),A(ced104['nome'],30),A('CAIXA ECONOMICA FEDERAL',30),' '*10,'1',dt.strftime('%d%m%Y'),dt.strftime('%H%M%S'),N('17',6),'030','0'*5,' '*20,A('REMESSA-TESTE',20),' '*29],240)]
    L.append(rec(['104','0001','1','R','01','00','020',' ','2',N(ced104['cnpj'],15),N(ced104['codced'],16),' '*4,conta104(),A(ced104['nome'],30),' '*80,N('17',8),dt.strftime('%d%m%Y'),' '*41],240))
    for n,t in enumerate([t104A,t104B]):
        p=['104','0001','3',N(str(2*n+1),5),'P',' ',t['mov'],conta104(),' '*9,N(t['nn'],11),'111',t['emissao'],N(t['seu'],11),' '*4,ddmmyyyy(t['venc']),cents(t['valor'],15),'00000',' ',t['espP'],t['aceite'],ddmmyyyy(t['emis'])]
        if t['juros']>0: p+=['1',ddmmyyyy(t['djuros']) if t['djuros'] else '0'*8,cents(t['juros'],15)]
        else: p+=['4','0'*8,'0'*15]
        if t['desc']>0: p+=['1',ddmmyyyy(t['ddesc']) if t['ddesc'] else '0'*8,cents(t['desc'],15)]
        else: p+=['0','0'*8,'0'*15]
        p+=[cents(t['iof'],15),cents(t['abat'],15),A(t['seu'],25)]
        p+=['1'+N(str((t['prot']-t['venc']).days),2)] if t['prot'] and t['prot']>t['venc'] else ['300']
        p+=['1'+N(str((t['baixa']-t['venc']).days),3)] if t['baixa'] and t['baixa']>t['venc'] else ['2000']
        p+=['09',' '*11]
        L.append(rec(p,240))
        s=t['sac']
        q=['104','0001','3',N(str(2*n+2),5),'Q',' ',t['mov'],'1' if s['insc']=='01' else '2',N(s['doc'],15),A(s['nome'],40),A(s['rua']+' '+s['num']+' '+s['comp'],40),A(s['bairro'],15),Z(s['cep'],8),A(s['cidade'],15),B(s['uf'],2),'0','0'*15,' '*71]
        L.append(rec(q,240))
    L.append(rec(['104','0001','5',' '*9,N(str(2*nt+2),6),'0'*6,'0'*17,' '*23,'0'*6,'0'*17,' '*148],240))
    L.append(rec(['104','9999','9',' '*9,'000001',N(str(2*nt+4),6),' '*211],240))
    save('caixa240_remessa.rem',L)

def caixa400():
    L=[rec(['01REMESSA01',A('COBRANCA',15),N(ced104['ag'],4),N(ced104['conta'],11),A(ced104['dconta'],1),' '*4,A(ced104['nome'],30),'104',A('C ECON FEDERAL',15),ddmmyy(arq),' '*289,N('17',5),'000001'],400)]
    instr=['Nao receber apos 30 dias','Juros de 1% ao mes']
    for n,t in enumerate([t104A,t104B]):
        s=t['sac']
        nn17=N(t['nn'],17)
        L.append(rec(['1',ced['insc'],N(ced['cnpj'],14),N(ced104['ag'],4),N(ced104['conta'],11),A(ced104['dconta'],1),'  ','00',A(t['seu'],25),N(t['nn'],10),m11(nn17),'   ',
          A(''.join(l+'  ' for l in instr),30),N(t['cart'],2),'01',A(t['seu'],10),ddmmyy(t['venc']),cents(t['valor'],13),'104','00000','09','N',ddmmyy(t['emis']),' '*4,'0'*58,
          s['insc'],N(s['doc'],14),A(s['nome'],40),A(s['rua']+' '+s['num']+' '+s['comp'],40),A(s['bairro'],12),Z(s['cep'],8),A(s['cidade'],15),B(s['uf'],2),'0'*16,' '*22,'0000','1',N(str(n+2),6)],400))
    L.append(rec(['9',' '*393,N('4',6)],400))
    save('caixa400_remessa.rem',L)

# ---- return files ----
def put(buf,pos,text):
    for i,ch in enumerate(text): buf[pos-1+i]=ch
def line(n,fields,fill=' '):
    b=[fill]*n
    for pos,text in fields: put(b,pos,text)
    return ''.join(b)
def itau_ret():
    h=line(400,[(1,'02RETORNO01COBRANCA'),(47,A('VELMORRA SUPRIMENTOS LTDA',30)),(77,'341'),(80,A('BANCO ITAU SA',15)),(95,'110325'),(109,'00042'),(395,'000001')])
    d1=line(400,[(1,'1'),(2,'02'),(4,'12345678000195'),(18,'1234'),(22,'00'),(24,'12345'),(29,'6'),(38,A('NF-000123/1',25)),(63,'12345678'),(83,'109'),(108,'I'),(109,'06'),
                 (153,'0000000123456'),(174,'01'),(176,'0000000000250'),(215,'0000000000000'),(228,'0000000000000'),(241,'0000000001000'),(267,'0000000000041'),(280,'0000000000000'),
                 (296,'120325'),(325,A('JOAO DA SILVA',30)),(395,'000002')])
    d2=line(400,[(1,'1'),(2,'01'),(4,'00012345678909'),(18,'1234'),(22,'00'),(24,'12345'),(29,'6'),(38,A('B',25)),(63,'87654321'),(83,'109'),(109,'02'),
                 (153,'0000000000101'),(174,'  '),(176,'0000000000000'),(215,'0000000000050'),(228,'0000000000225'),(241,'0000000000000'),(267,'0000000000000'),(280,'  0000000001 '),
                 (296,'000000'),(325,A('FRIGORIFICO BOI GORDO',30)),(395,'000003')])
    outro=line(400,[(1,'4'),(395,'000004')])
    t=line(400,[(1,'9'),(2,'201341'),(395,'000005')])
    save('itau_retorno.ret',[h,d1,d2,outro,t])
def caixa240_ret():
    h=line(240,[(1,'104'),(4,'0000'),(8,'0'),(18,'2'),(19,'12345678000195'),(33,'0000000000654321'),(53,'01234'),(58,'4'),(59,'000000012345'),(71,'7'),(72,'3'),(73,A('VELMORRA SUPRIMENTOS LTDA',30)),(103,A('CAIXA ECONOMICA FEDERAL',30)),(143,'2'),(144,'11032025'),(158,'000017')])
    lote=line(240,[(1,'104'),(4,'0001'),(8,'1'),(9,'T01'),(184,'00000017'),(192,'11032025')])
    def T(seq,mov,nn,seu,venc,valor,insc,doc,nome,tarifa,motivo):
        return line(240,[(1,'104'),(4,'0001'),(8,'3'),(9,seq),(14,'T'),(16,mov),(47,nn),(59,seu),(74,venc),(82,valor),(133,insc),(134,doc),(149,A(nome,40)),(199,tarifa),(214,motivo)])
    def U(seq,juros,desc,abat,iof,outdesp,outcred,cred):
        return line(240,[(1,'104'),(4,'0001'),(8,'3'),(9,seq),(14,'U'),(16,'06'),(18,juros),(33,desc),(48,abat),(63,iof),(108,outdesp),(123,outcred),(146,cred)])
    L=[h,lote,
       T('00001','06','0000012345','00012345678','10032025','000000000123456','1','000012345678909','JOAO DA SILVA','000000000000250','          '),
       U('00002','000000000000041','000000000001000','000000000000000','000000000000000','000000000000000','000000000000000','12032025'),
       T('00003','03','0000087654','00000000000','10042025','000000000000101','2','000011222333000181','FRIGORIFICO BOI GORDO','000000000000000','A1B2C3D4E5'),
       line(240,[(1,'104'),(4,'0001'),(8,'3'),(9,'00004'),(14,'Y'),(16,'01')]),
       T('00005','02','0000055555','00000000555','15042025','000000000050000','1','000012345678909','MARIA','000000000000000','          '),
       U('00006','000000000000000','000000000000000','000000000000500','000000000000000','   000000000012','000000000000033','00000000'),
       line(240,[(1,'104'),(4,'0001'),(8,'5'),(18,'000008')]),
       line(240,[(1,'104'),(4,'9999'),(8,'9'),(18,'000001'),(24,'000010')])]
    save('caixa240_retorno.ret',L)
def caixa400_ret():
    h=line(400,[(1,'02RETORNO01COBRANCA'),(47,A('VELMORRA SUPRIMENTOS LTDA',30)),(77,'104'),(80,A('C ECON FEDERAL',15)),(95,'110325'),(390,'00017'),(395,'000001')])
    d=line(400,[(1,'1'),(2,'02'),(4,'12345678000195'),(18,'0123'),(22,'00000012345'),(33,'7'),(38,A('NF-000123/1',25)),(63,'0012345678'),(80,'021'),(107,'09'),
                (153,'0000000123456'),(176,'0000000000250'),(215,'0000000000000'),(228,'0000000000000'),(241,'0000000001000'),(267,'0000000000041'),(280,'0000000000000'),
                (294,'120325'),(325,A('JOAO DA SILVA',30)),(395,'000002')])
    t=line(400,[(1,'9'),(395,'000003')])
    save('caixa400_retorno.ret',[h,d,t])
itau(); caixa240(); caixa400(); itau_ret(); caixa240_ret(); caixa400_ret()
print(m11(N('12345678',17)), conta104())
