// The Java classes of miners.classify reach the classifier core here: arrays and strings
// converted, one core call, its error turned into the exception the Java API documents.
#include <jni.h>

#include <string>
#include <vector>

#include "common/monitor_handle.h"
#include "miners/rule_classifier.h"
#include "quorant/classifier/discretisation.h"

namespace {

// A null from GetStringUTFChars leaves a Java OutOfMemoryError pending. Throwing bad_alloc unwinds
// to guarded, which keeps that pending exception instead of raising another.
std::string javaString(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) throw std::bad_alloc();
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

std::vector<std::string> javaStrings(JNIEnv* env, jobjectArray texts) {
    std::vector<std::string> copies(env->GetArrayLength(texts));
    for (std::size_t i = 0; i < copies.size(); i++) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(texts, static_cast<jsize>(i)));
        copies[i] = javaString(env, text);
        // Each element's local reference is freed once copied, so long arrays do not fill the JNI
        // local reference table.
        env->DeleteLocalRef(text);
    }
    return copies;
}

// get is one of JNIEnv's Get<Type>ArrayRegion members; it copies the whole array in one call into
// a vector of the array's length.
template <typename Element, typename Array>
std::vector<Element> javaArray(JNIEnv* env, Array array,
                               void (JNIEnv::*get)(Array, jsize, jsize, Element*)) {
    std::vector<Element> copy(env->GetArrayLength(array));
    (env->*get)(array, 0, static_cast<jsize>(copy.size()), copy.data());
    return copy;
}

// A Java exception of the class for the core's error; nothing of C++ crosses into the JVM.
template <typename Call>
auto guarded(JNIEnv* env, Call call) -> decltype(call()) {
    // Handlers are tried in order, so the core's own error types match before the std::exception
    // catch-all. After any handler the function returns a value-initialised result, which is a
    // null reference for the object-returning entry points, and the Java caller sees the pending
    // exception instead.
    try {
        return call();
    } catch (const miners::MiningError& e) {
        env->ThrowNew(env->FindClass("miners/MiningException"), e.what());
    } catch (const miners::TrainingCancelled& e) {
        env->ThrowNew(env->FindClass("miners/MiningException"), e.what());
    } catch (const miners::ClassifierError& e) {
        env->ThrowNew(env->FindClass("java/io/IOException"), e.what());
    } catch (const std::bad_alloc&) {
        // A bad_alloc thrown after a failed JNI allocation already has a Java exception pending,
        // and that one is kept; only a C++ allocation failure gets a new OutOfMemoryError.
        if (!env->ExceptionCheck()) {
            env->ThrowNew(env->FindClass("java/lang/OutOfMemoryError"), "rule classifier");
        }
    } catch (const std::exception& e) {
        env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), e.what());
    }
    return {};
}

// counts maps by position onto the eleven integer options in this order. A shorter array leaves
// the rest at the ClassifierOptions defaults, and extra entries are ignored, so counts {5, 3} sets
// only kValue to 5 and maxRuleLength to 3.
miners::ClassifierOptions options(double supportShare, const std::vector<jint>& counts) {
    miners::ClassifierOptions chosen;
    chosen.supportShare = supportShare;
    int* fields[] = {&chosen.kValue,     &chosen.maxRuleLength, &chosen.rulesPerGroup,
                     &chosen.searchBudget, &chosen.exceptions,  &chosen.maxGenes,
                     &chosen.cutDepth,   &chosen.rowsPerCall,   &chosen.maxRules,
                     &chosen.outsideRowsPerCall, &chosen.poolBelowSamples};
    for (std::size_t i = 0; i < counts.size() && i < std::size(fields); i++) *fields[i] = counts[i];
    return chosen;
}

jobjectArray results(JNIEnv* env, const std::vector<jint>& ints, const std::vector<jdouble>& doubles,
                     const std::vector<std::string>& texts) {
    // All four arrays are allocated before a single check. Any failure leaves a Java exception
    // pending, and bad_alloc passes it to guarded unchanged.
    jintArray intArray = env->NewIntArray(static_cast<jsize>(ints.size()));
    jdoubleArray doubleArray = env->NewDoubleArray(static_cast<jsize>(doubles.size()));
    jobjectArray textArray = env->NewObjectArray(static_cast<jsize>(texts.size()),
                                                 env->FindClass("java/lang/String"), nullptr);
    jobjectArray all = env->NewObjectArray(3, env->FindClass("java/lang/Object"), nullptr);
    if (env->ExceptionCheck()) throw std::bad_alloc();
    env->SetIntArrayRegion(intArray, 0, static_cast<jsize>(ints.size()), ints.data());
    env->SetDoubleArrayRegion(doubleArray, 0, static_cast<jsize>(doubles.size()), doubles.data());
    // Each string's local reference is dropped once it is stored, so the number of live references
    // stays bounded however many rule texts there are.
    for (std::size_t i = 0; i < texts.size(); i++) {
        jstring text = env->NewStringUTF(texts[i].c_str());
        if (text == nullptr) throw std::bad_alloc();
        env->SetObjectArrayElement(textArray, static_cast<jsize>(i), text);
        env->DeleteLocalRef(text);
    }
    // The Object[3] holds the int[], double[] and String[] at indexes 0, 1 and 2, matching the
    // layout the predict entry point documents.
    env->SetObjectArrayElement(all, 0, intArray);
    env->SetObjectArrayElement(all, 1, doubleArray);
    env->SetObjectArrayElement(all, 2, textArray);
    return all;
}

// values is kept as the flat array Java passed. The class indexes are read as jint and then
// assigned element by element into classOf.
miners::LabelledMatrix labelledMatrix(JNIEnv* env, jobjectArray genes, jdoubleArray values,
                                      jint sampleCount, jintArray classOf, jobjectArray classNames) {
    miners::LabelledMatrix training;
    training.genes = javaStrings(env, genes);
    training.sampleCount = sampleCount;
    training.values = javaArray<jdouble>(env, values, &JNIEnv::GetDoubleArrayRegion);
    std::vector<jint> classes = javaArray<jint>(env, classOf, &JNIEnv::GetIntArrayRegion);
    training.classOf.assign(classes.begin(), classes.end());
    training.classNames = javaStrings(env, classNames);
    return training;
}

}  // namespace

extern "C" JNIEXPORT jstring JNICALL Java_miners_classify_NativeClassifier_train(
    JNIEnv* env, jclass, jobjectArray genes, jdoubleArray values, jint sampleCount,
    jintArray classOf, jobjectArray classNames, jdouble supportShare, jintArray counts,
    jlong monitor) {
    return guarded(env, [&]() -> jstring {
        miners::LabelledMatrix training =
            labelledMatrix(env, genes, values, sampleCount, classOf, classNames);
        // counts is read by position through options; monitorOf turns the jlong handle into the
        // monitor argument that trainRuleClassifier takes.
        std::string model = miners::trainRuleClassifier(
            training, options(supportShare, javaArray<jint>(env, counts, &JNIEnv::GetIntArrayRegion)),
            common::monitorOf(monitor));
        return env->NewStringUTF(model.c_str());
    });
}

// The cut points alone: {String[] kept genes, double[][] their cuts}.
extern "C" JNIEXPORT jobjectArray JNICALL Java_miners_classify_NativeClassifier_learnCuts(
    JNIEnv* env, jclass, jobjectArray genes, jdoubleArray values, jint sampleCount,
    jintArray classOf, jobjectArray classNames, jint maxGenes, jint cutDepth) {
    return guarded(env, [&]() -> jobjectArray {
        auto cuts = quorant::classifier::learnDiscretisation(
            labelledMatrix(env, genes, values, sampleCount, classOf, classNames), maxGenes, cutDepth);
        jsize count = static_cast<jsize>(cuts.genes.size());
        jobjectArray names = env->NewObjectArray(count, env->FindClass("java/lang/String"), nullptr);
        // "[D" names the class double[], so geneCuts is a double[][] with one row per kept gene,
        // in the same order as names.
        jobjectArray geneCuts = env->NewObjectArray(count, env->FindClass("[D"), nullptr);
        jobjectArray both = env->NewObjectArray(2, env->FindClass("java/lang/Object"), nullptr);
        if (env->ExceptionCheck()) throw std::bad_alloc();
        for (jsize g = 0; g < count; g++) {
            jstring name = env->NewStringUTF(cuts.genes[g].c_str());
            jdoubleArray points = env->NewDoubleArray(static_cast<jsize>(cuts.cuts[g].size()));
            // This check covers both this gene's name string and its cut array before either is
            // stored.
            if (env->ExceptionCheck()) throw std::bad_alloc();
            env->SetDoubleArrayRegion(points, 0, static_cast<jsize>(cuts.cuts[g].size()),
                                      cuts.cuts[g].data());
            env->SetObjectArrayElement(names, g, name);
            env->SetObjectArrayElement(geneCuts, g, points);
            // Dropping both local references on each pass keeps their count constant however many
            // genes are kept.
            env->DeleteLocalRef(name);
            env->DeleteLocalRef(points);
        }
        env->SetObjectArrayElement(both, 0, names);
        env->SetObjectArrayElement(both, 1, geneCuts);
        return both;
    });
}

// Predicts samples given as values[sample * genes + gene] over the model's genes. Answers
// {int[] per sample: class, decision (0 rules, 1 partial, 2 fallback), missing genes, the
// number of fired rules, their indexes; double[] scores per sample and class; String[] the
// fired rules' texts, sample after sample}.
extern "C" JNIEXPORT jobjectArray JNICALL Java_miners_classify_NativeClassifier_predict(
    JNIEnv* env, jclass, jstring modelText, jstring name, jdoubleArray values, jint sampleCount) {
    return guarded(env, [&]() -> jobjectArray {
        auto model = miners::RuleClassifierModel::read(javaString(env, modelText), javaString(env, name));
        std::vector<jdouble> samples = javaArray<jdouble>(env, values, &JNIEnv::GetDoubleArrayRegion);
        // Samples are rows of geneCount values in the model's gene order, so sample s starts at s
        // × geneCount, and values must hold sampleCount such rows.
        std::size_t geneCount = model.genes().size();
        std::vector<jint> outcome;
        std::vector<jdouble> scores;
        std::vector<std::string> texts;
        for (jint s = 0; s < sampleCount; s++) {
            auto p = model.predict(samples.data() + s * geneCount);
            // Each sample adds 4 + k ints, where k is its fired-rule count, so a reader steps
            // through the int array using that fourth entry. A sample with 2 fired rules adds
            // class, decision, missing, 2, r1, r2.
            outcome.insert(outcome.end(), {p.predictedClass, static_cast<jint>(p.decision),
                                           p.missingGenes, static_cast<jint>(p.firedRules.size())});
            outcome.insert(outcome.end(), p.firedRules.begin(), p.firedRules.end());
            // scores grows by one value per class for each sample, in class order.
            scores.insert(scores.end(), p.scores.begin(), p.scores.end());
            // Each fired index is described as a rule of the predicted class, so the texts line up
            // one to one with the indexes in the int array.
            for (int rule : p.firedRules) texts.push_back(model.describeRule(p.predictedClass, rule));
        }
        return results(env, outcome, scores, texts);
    });
}
