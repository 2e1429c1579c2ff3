// Windows types and the few system calls the modules use: GDI text and
// rectangles, bitmap resources, dynamic loading and file access. On the
// simulator's own platform these come from the system headers; here the
// stand-in host implements them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef unsigned int UINT;
typedef int BOOL;
typedef long LONG;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef DWORD COLORREF;
typedef void* LPVOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HDC__;
typedef HDC__* HDC;
typedef void* HANDLE;
typedef HANDLE HGDIOBJ;
struct HFONT__;
typedef HFONT__* HFONT;
struct HPEN__;
typedef HPEN__* HPEN;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
typedef intptr_t (*FARPROC)();

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define INVALID_FILE_ATTRIBUTES ((DWORD)0xFFFFFFFF)
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_NORMAL 0x80
#define MAX_PATH 260

struct RECT {
    LONG left, top, right, bottom;
};

struct POINT {
    LONG x, y;
};
typedef POINT* LPPOINT;

inline RECT _R(int left, int top, int right, int bottom) {
    RECT r = {left, top, right, bottom};
    return r;
}

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | (((DWORD)(BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)((c) & 0xFF))
#define GetGValue(c) ((BYTE)(((c) >> 8) & 0xFF))
#define GetBValue(c) ((BYTE)(((c) >> 16) & 0xFF))
#define MAKEINTRESOURCEA(i) ((LPSTR)(uintptr_t)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEA

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// Font weights, character sets and the other font parameters the modules pass
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)

// Stock objects
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

// Pen styles
#define PS_SOLID 0
#define PS_NULL 5

// Module entry reasons
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

// GDI
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeout, DWORD charset, DWORD outprecision, DWORD clipprecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HGDIOBJ GetStockObject(int id);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
int SetBkMode(HDC hdc, int mode);
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int len);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT oldPoint);
BOOL LineTo(HDC hdc, int x, int y);
#define TextOut TextOutA
#define CreateFont CreateFontA

// Resources. On this platform a module's bitmap resource N is the file
// "<module file without .so>.res/N.bmp" (or .png) beside the module, e.g.
// Modules/Skivra.res/101.bmp.
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR name);
#define LoadBitmap LoadBitmapA

// Dynamic loading. A module file named "X.dll" is the shared library
// "X.so" on this platform; the loader takes care of that.
HMODULE LoadLibraryA(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
#define LoadLibrary LoadLibraryA

// Files under the simulator's working directory. Host paths use backslashes
// and a case-insensitive file system; the stand-in resolves them under its
// installation root.
DWORD GetFileAttributesA(LPCSTR path);
BOOL DeleteFileA(LPCSTR path);

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
