#pragma once

#include <QString>

// The folder that holds image/, translations/ and update/: beside the executable when those
// folders are there (build tree, portable copy), else ../share/velora-ii (installed layout).
QString app_base_dir();

// Lets tests and second entry points point the program at another data folder.
void set_app_base_dir_for_tests(const QString &dir);
