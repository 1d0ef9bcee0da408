# Independent reference of the boleto rules, used to compute the test vectors.
from datetime import date
def N(s,w): s=str(s).strip().upper(); return s[-w:].rjust(w,'0') if len(s)>w else s.rjust(w,'0')
def Z(s,w): s=str(s).strip().upper(); return s[:w].ljust(w,'0')
def m10(s):
    tot=0
    for i,ch in enumerate(reversed(s)):
        p=int(ch)*(2 if i%2==0 else 1); tot+=sum(int(d) for d in str(p))
    r=tot%10; return 0 if r==0 else 10-r
def wsum(s,base):
    tot=0;w=2
    for ch in reversed(s):
        tot+=int(ch)*w; w=2 if w>=base else w+1
    return tot
def m11r(s,base): return wsum(s,base)%11
def m11(s,base):
    d=11-m11r(s,base); return 0 if d>9 else d
def m11s(s):
    r=m11r(s,9); return 1 if r==0 else 0 if r==1 else 11-r
def prule(s):
    r=m11r(s,7); return '0' if r==0 else 'P' if r==1 else str(11-r)
def w19731(s):
    w="019731973197319731973"; r=sum(int(a)*int(b) for a,b in zip(s,w))%10; return 0 if r==0 else 10-r
def w3197(s):
    ws=[3,1,9,7]; r=sum(int(c)*ws[i%4] for i,c in enumerate(s))%11; return 11-r if r>1 else 0
def asbace(k):
    tot=0
    for i,ch in enumerate(reversed(k)):
        p=int(ch)*(2 if i%2==0 else 1); tot+= p-9 if p>9 else p
    d1=(10-tot%10)%10
    r=m11r(k+str(d1),7)
    while r==1:
        d1=(d1+1)%10; r=m11r(k+str(d1),7)
    d2=0 if r==0 else 11-r
    return f"{d1}{d2}"
def rz(s):
    for i,c in enumerate(s):
        if c=='-' or c in '123456789': return s[i:]
    return ''
YY='25'
def bank(code,t):
    ag=t['ag'];conta=t['conta'];nn=t['nn'];cart=t['cart'];ced=t['ced']
    c=code
    if c=='001':
        conv7=len(t['conv'])==7
        d=str(m11(N(nn,17 if conv7 else 11),9))
        f="000000"+N(nn,17)+N(cart,2) if conv7 else N(nn,11)+N(ag,4)+N(ced,8)+N(cart,2)
    elif c=='004':
        d=str(m11(N(nn,7),9)); f=N(ag,4)+N(conta,7)+N(t['dconta'],1)+N(nn,7)+d+N(cart,2)+"000"
    elif c=='021':
        n=N(nn,8); d1=str(m11(n,9)); d=d1+str(m11(n+d1,10))
        k=N(nn,8)+N((conta+t['dconta'])[:11],11)+"4"+"021"; f=k+asbace(k)
    elif c=='033':
        lg=len(nn)>7; d=str(m11(N(nn,12 if lg else 7),9))
        f="9"+N(ced,7)+((N(nn,12)+d) if lg else ("00000"+N(nn,7)+d))+"0"+N(cart,3)
    elif c=='094':
        d=prule(N(cart,2)+N(nn,10)); f=N(ced,12)+N(nn,10)+N(cart,2)+"3"
    elif c=='104':
        d=str(m11(N(nn,17),9)); n=N(nn,17)
        pp=N(ced,7) if t['ced7'] else N(ced,6)+N(t['dced'],1)
        s=pp+n[2:5]+n[0]+n[5:8]+n[1]+n[8:17]; f=s+str(m11(s,9))
    elif c in ('133','274','329','457'):
        d=prule(N(cart,2)+N(nn,11)); f=N(ag,4)+N(cart,2)+N(nn,11)+N(conta,7)+"0"
    elif c in ('212','224','246','594','604','643','707'):
        d=str(m10(N(ag,4)+N(cart,3)+N(nn,10))); f=N(ag,4)+N(cart,3)+N(t['conv'],7)+N(nn,10)+d
    elif c=='237':
        corr=t['corr']
        if corr=='320': d=prule(N(cart,2)+N(t['agcorr'],2)+N(nn,9))
        elif corr=='422': d=prule(N(cart,2)+YY+N(nn,8)+str(m11s(N(nn,8))))
        else: d=prule(N(cart,2)+N(nn,11))
        mid=YY+N(nn,8)+str(m11s(N(nn,8))) if corr=='422' else N(nn,11)
        last=ced if corr in('229','707') else conta
        f=N(ag,4)+N(cart,2)+mid+N(last,7)+"0"
    elif c=='275':
        d=str(m10(N(nn,15)+N(ag,4)+N(conta,7))); f=N(ag,4)+N(conta,7)+N(t['dconta'],1)+N(nn,13)
    elif c=='336':
        d=prule(N(cart,3)+N(nn,10)); f=N(ced,12)+N(nn,10)+N(cart,2)+('4' if t['tipoimpr'] else '3')
    elif c=='341':
        d=str(m10(N(ag,4)+N(conta,5)+N(cart,3)+N(nn,8))); f=N(cart,3)+N(nn,8)+d+N(ag,4)+N(conta,5)+str(m10(N(ag,4)+N(conta,5)))+"000"
    elif c=='347':
        d=str(m11(N(cart,2)+N(nn,6),9)); f=N(ag,4)+N(ced,7)+str(m10(N(nn,13)+N(ag,4)+N(ced,7)))+N(nn,13)
    elif c=='356':
        d=str(m10(N(nn,15)+N(ag,4)+N(conta,7))); f=N(ag,4)+N(conta,7)+str(m10(N(nn,13)+N(ag,4)+N(conta,7)))+N(nn,13)
    elif c=='399':
        if t['cobreg']!=0:
            d=str(m11(N(nn,10),7))
            acc=N(conta,6)+t['dconta'] if (t['corr']=='637' and len(t['dconta'])==1) else N(conta,5)+N(t['dconta'],2)
            f=N(nn,10)+d+N(ag,4)+acc+"001"
        else:
            d=str(m11(nn,9)); f=N(ced,7)+N(nn[:len(nn)-3],13)+N(t['julian'],4)+"2"
    elif c=='409':
        d=str(m11(N(nn,10),9)); v=t['venc']
        f="04"+v.strftime('%y%m%d')+N(ag,4)+N(t['dag'],1)+N(nn,10)+d+str(m11("1"+N(nn,10)+d,9))
    elif c=='422':
        d=str(m11s(N(nn,8))); f="7"+N(ag,5)+N(conta,8)+N(t['dced'],1)+N(nn,8)+d+"2"
    elif c=='453':
        d=str(w19731(N(ag,4)+N(t['tc'],2)+N(t['nc'],7)+N(t['dc'],1)+N(nn,7)))
        f="0"+N(ag,3)+N(t['tc'],2)+N(t['nc'],7)+N(t['dc'],1)+N(nn,7)+d+"000"
    elif c=='479':
        d=str(m11(N(nn,8),9)); f=N(ced,9)+N(nn,14)+d+"8"
    elif c=='653':
        d=str(m10(N(nn,8))); f="30000"+N(nn,8)+N(t['emp'],8)+"0000"
    elif c=='745':
        d=str(m11(N(nn,11),9)); f="3"+N(cart,3)+N(t['conv'].strip(),9)+N(nn,11)+d
    elif c=='748':
        p=N(ced,5)
        if p=='00000': p=N(conta,5)
        d=str(m11(N(ag,4)+N(t['posto'],2)+p+N(nn,8),9))
        s=('1' if t['cobreg']==1 else '3')+N(cart,1)+N(nn+d,9)+N(ag,4)+N(t['posto'],2)+p+"10"; f=s+str(m11(s,9))
    elif c=='756':
        d=str(w3197(N(ag,4)+N(ced,9)+N(t['dced'],1)+N(nn,7)))
        f=N(cart,1)+N(ag,4)+N(cart,2)+N(rz(ced),6)+N(t['dced'],1)+N(nn,7)+d+Z(t['parcela'],3)
    else: raise Exception(c)
    return d,f
def fator(v):
    o=v.toordinal()-date(1899,12,30).toordinal()
    return o-45710+1000 if o>=45710 else o-35710
def barcode(code,t):
    d,f=bank(code,t)
    assert len(f)==25,(code,f,len(f))
    b='237' if code=='229' else code
    cents=round(t['valor']*100)
    c=b+'9'+str(fator(t['venc'])).rjust(4,'0')+str(cents).rjust(10,'0')+f
    g=m11(c,9)
    if g==0: g=1
    return d,f,c[:4]+str(g)+c[4:]
def linha(cb):
    def campo(x):
        x=x+str(m10(x)); return x[:5]+'.'+x[5:]
    return campo(cb[0:4]+cb[19:24])+' '+campo(cb[24:34])+' '+campo(cb[34:44])+' '+cb[4]+' '+cb[5:19]
BASE=dict(ag='1234',dag='5',posto='07',conta='12345',dconta='6',ced='7654321',dced='0',conv='123456',emp='55',
          cart='109',nn='12345678',venc=date(2025,3,10),valor=123.45,corr='',agcorr='',cobreg=1,julian='0695',
          parcela='001',tipoimpr=0,ced7=False,tc='01',nc='7654321',dc='3')
