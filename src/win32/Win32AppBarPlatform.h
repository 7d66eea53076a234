#pragma once
// Everything a docking window talks to, on the real system, for one form.

#include "Application.h"
#include "Form.h"
#include "Win32AppBarShell.h"
#include "Win32AppBarWindow.h"
#include "Win32Registry.h"
#include "Win32SystemInfo.h"

struct Win32AppBarPlatform {
    Win32AppBarPlatform(Form& form, Application& app) : window(form, app) {}
    Win32AppBarPlatform(const Win32AppBarPlatform&) = delete;
    Win32AppBarPlatform& operator=(const Win32AppBarPlatform&) = delete;

    AppBarPorts Ports() { return {window, shell, system, registry}; }

    Win32AppBarWindow window;
    Win32AppBarShell shell;
    Win32SystemInfo system;
    Win32SettingsRegistry registry;
};
