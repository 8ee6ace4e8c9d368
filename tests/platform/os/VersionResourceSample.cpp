// A program that carries nothing but its version block.
int main() {
    return 0;
}
