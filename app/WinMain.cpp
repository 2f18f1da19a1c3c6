#include <windows.h>

#include "app/SwitchApp.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    theApp.m_hInstance = hInstance;
    // The whole run happens inside InitInstance, which never asks for a
    // message loop of its own.
    theApp.InitInstance();
    return 0;
}
