// Counted insertion sort into non-increasing order (largest first), with the
// small helpers a demonstration needs: listing an array and checking its order.
//
// What is counted. Every call of compare() adds 1 to compareCount; the sort
// makes all of its element comparisons through compare(), one per step of its
// inner loop, the step that stops it included. The sort adds 1 to swapCount
// for every element it shifts one place to the right, and 1 for putting the
// held value down when it has moved: a pass that shifts s > 0 elements makes
// s + 1 writes, a pass that shifts nothing writes nothing.
//
// Cost for n elements. Input already in non-increasing order (all values equal
// included) costs n - 1 compares and 0 writes. Strictly increasing input is
// the worst case: n(n-1)/2 compares and n(n-1)/2 + n - 1 writes. In general
// the shifts equal the inversions (pairs i < j with a[i] < a[j]). The sort is
// stable (equal values never pass each other) and uses constant extra memory.
//
// The counters start at zero and only grow: nothing resets them, so a caller
// measures one sort as the difference of the counters before and after it.
// They are plain ints, exact as long as their totals over the whole process
// stay at or below INT_MAX (2147483647). One sort of n <= 65535 elements
// always fits; the worst case of n = 65536 already goes past it in swapCount.
// Past INT_MAX the counting is still defined behaviour: it is done in unsigned
// arithmetic, so a counter reads as its true total modulo 2^32, taken as an
// int (one past INT_MAX reads INT_MIN). Take differences in unsigned
// arithmetic too; they stay exact while what was counted in between stays
// below 2^32.
//
// Arrays are a pointer to the first element and a count N; a count of 0 or
// less is an empty array. Nothing here allocates, and all output goes to
// standard output, each line ending with a line feed and a flush. The counters
// are unguarded globals: call from one thread only.
#ifndef INSERTION_SORT_SORTING_H
#define INSERTION_SORT_SORTING_H

extern int compareCount;
extern int swapCount;

// Adds 1 to compareCount, then returns 1 if a > b, -1 if a < b, 0 if equal.
int compare(int a, int b);

// Sorts a[0..N-1] in place into non-increasing order, counting as described
// above. With debug set, lists the array after every pass, under the line
// "after pass #i (i sorted items at left)" preceded by an empty line.
void insertionSortDescending(int a[], int N, bool debug);

// Writes arr[0..N-1] on one line, each value followed by ", ".
void printArr(const int arr[], int N);

// True when arr[k] >= arr[k+1] for every neighbour pair (equal values allowed).
bool isDescending(const int arr[], int N);

#endif  // INSERTION_SORT_SORTING_H
