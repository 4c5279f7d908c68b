#pragma once
// Frees a library-wide object through its variable.

// Clears the variable before the object goes, so nothing reaches a half-freed object through it.
template <class T>
void libera(T*& variavel) {
    T* objeto = variavel;
    variavel = nullptr;
    delete objeto;
}
