/*
 * The yardstick for the program's start-up: a plain C program that prints the
 * same transcript as insertion-sort-practice, flushing every line the same
 * way. Same draw, same sort, same counts; only the language runtime differs.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { N = 12 };

static int compares;
static int swaps;

static void lineEnd(void) {
  putchar('\n');
  fflush(stdout);
}

static void list(const int* a) {
  for (int k = 0; k < N; ++k) {
    printf("%d, ", a[k]);
  }
  lineEnd();
}

static void sort(int* a) {
  for (int i = 1; i < N; ++i) {
    const int key = a[i];
    int j = i;
    while (j > 0 && (++compares, key > a[j - 1])) {
      a[j] = a[j - 1];
      ++swaps;
      --j;
    }
    if (j != i) {
      a[j] = key;
      ++swaps;
    }
  }
}

int main(void) {
  int a[N];
  fputs("Insertion Sort - Descending (Practice) \n", stdout);
  srand((unsigned)time(NULL));
  for (int i = 0; i < N; ++i) {
    a[i] = rand() % N + 1;
  }
  fputs("\nOur original list of numbers (unsorted):", stdout);
  lineEnd();
  list(a);
  sort(a);
  fputs("\nOur Insertion Sorted numbers:", stdout);
  lineEnd();
  list(a);
  const double logN = log2(N);
  printf("\nResults:");
  lineEnd();
  printf("Number of elements (N) = %d", N);
  lineEnd();
  printf("Log(N) = %g", logN);
  lineEnd();
  printf("NLog(N) = %g", N * logN);
  lineEnd();
  printf("N^2 = %d", N * N);
  lineEnd();
  printf("(N-1)^2 = %d", (N - 1) * (N - 1));
  lineEnd();
  printf("N(N-1)/2 = %d", N * (N - 1) / 2);
  lineEnd();
  printf("Number of compares = %d", compares);
  lineEnd();
  printf("Number of swaps = %d", swaps);
  lineEnd();
  for (int k = 0; k + 1 < N; ++k) {
    if (a[k] < a[k + 1]) {
      fputs("\n ***** ERROR: it looks like that array is not in descending order!", stdout);
      lineEnd();
      break;
    }
  }
  return 0;
}
