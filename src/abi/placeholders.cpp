// Placeholder exports of Kestrova.dll: a class without data members, a
// function and a variable that take no part in the library's work. The
// module-definition file exports them only under the names a Microsoft
// compiler gives them (??0CKestrova@@QAE@XZ and so on), each an alias of a
// symbol defined here; their gcc names are not exported.

// A Microsoft-compiled caller expects a constructor to return the object in
// the result register, which a gcc constructor does not do. The constructor
// entry is therefore an ordinary member that returns `this`; as a member it
// has the calling convention the decorated name promises (thiscall on
// 32-bit). Neither member touches the object.
class CKestrova {
public:
    CKestrova* Construct();
    CKestrova& operator=(const CKestrova&);
};

CKestrova* CKestrova::Construct() { return this; }

CKestrova& CKestrova::operator=(const CKestrova&) { return *this; }

int fnKestrova() { return 42; }

// Zero at load; nothing in the library reads or writes it.
int nKestrova = 0;
