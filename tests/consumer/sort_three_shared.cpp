// Sorts 2, 1, 3 through the shared library libthree_sorter.so.
int sortThree();  // three_sorter.cpp

int main() { return sortThree(); }
